/*
 * Runs a throwaway PostgreSQL server for tests. Launch() first has Create() find the programs,
 * choose the account and fill a temporary folder with initdb, then has Start() run postgres on it
 * and poll until it takes connections. Both programs go through Spawn(), which forks, changes user
 * if needed and redirects output to a log. The folder holds data, socket and logs, so the server
 * has to end before the destructor removes it. The server's pid doubles as the running state:
 * Stop() sets it to -1, after which Start() can reuse the same data.
 */
#include "tests/support/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace touchline::testing {
namespace {

constexpr const char* Superuser = "touchline";
// With no TCP address to listen on, the port only forms part of the socket's file name, so
// clusters in different folders can share it.
constexpr const char* Port = "5432";
constexpr auto StartBound = std::chrono::seconds(60);

// PostgreSQL's programs: where pg_config says, else the newest Debian folder.
std::filesystem::path FindBinaries() {
  if (const char* given = std::getenv("TOUCHLINE_PG_BINDIR")) return given;
  if (FILE* pipe = ::popen("pg_config --bindir 2>/dev/null", "r")) {
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::string folder = read ? line : "";
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' ')) folder.pop_back();
    // pg_config can be installed without the server programs, so its answer counts only if initdb
    // is there.
    if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / "initdb")) {
      return folder;
    }
  }
  std::filesystem::path newest;
  // If the Debian folder is absent the loop has nothing to visit, and the empty path returned
  // makes Create() report the programs as not found.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
    const std::filesystem::path bin = entry.path() / "bin";
    if (std::filesystem::exists(bin / "initdb") && bin > newest) newest = bin;
  }
  return newest;
}

}  // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::Launch(const Options& options,
                                                         std::string* whyNot) {
  std::unique_ptr<PostgresCluster> made(new PostgresCluster(options));
  if (!made->Create(whyNot) || !made->Start(whyNot)) made.reset();
  return made;
}

PostgresCluster* PostgresCluster::Shared(std::string* whyNot) {
  // Both statics are set up once, on the first call, so a failed launch is not tried again: later
  // calls get the same reason. The string comes first because Launch() writes to it.
  static std::string failure;
  static std::unique_ptr<PostgresCluster> cluster = Launch(Options{}, &failure);
  if (!cluster) *whyNot = failure;
  return cluster.get();
}

PostgresCluster::~PostgresCluster() {
  if (Running()) Stop();
  std::error_code ignored;
  // The folder is still empty when Create() failed before making it.
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

std::string PostgresCluster::Url(const std::string& database) const {
  // The URL names no host before the database; libpq takes a host parameter that begins with a
  // slash as the folder of a Unix socket.
  return "postgresql:///" + database + "?host=" + folder.string() + "&port=" + Port +
         "&user=" + Superuser;
}

bool PostgresCluster::Start(std::string* error) {
  const std::vector<std::string> arguments{(binaries / "postgres").string(),
                                           "-D",
                                           (folder / "data").string(),
                                           "-c",
                                           "listen_addresses=",
                                           "-c",
                                           "unix_socket_directories=" + folder.string(),
                                           "-c",
                                           std::string("port=") + Port,
                                           "-c",
                                           std::string("fsync=") + (options.fsync ? "on" : "off"),
                                           "-c",
                                           "max_connections=300"};
  server = Spawn(arguments, folder / "server.log");
  if (server < 0) {
    *error = "cannot start postgres";
    return false;
  }
  const std::string url = Url("postgres");
  const auto limit = std::chrono::steady_clock::now() + StartBound;
  // The server tells it is ready only by taking connections: asked again every 20 ms (a
  // separate process, on no clock of ours), within the bound.
  while (std::chrono::steady_clock::now() < limit) {
    if (PQping(url.c_str()) == PQPING_OK) return true;
    int status = 0;
    // Ends the wait early when postgres has already exited, instead of polling for the full 60
    // seconds.
    if (::waitpid(server, &status, WNOHANG) == server) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  *error = "postgres did not start; see " + (folder / "server.log").string();
  Stop();
  return false;
}

void PostgresCluster::Stop() {
  if (server <= 0) return;
  ::kill(server, SIGINT);
  int status = 0;
  // A signal can interrupt the wait, which is then repeated; returning before the server has ended
  // would let Start() meet a data folder still in use.
  while (::waitpid(server, &status, 0) < 0 && errno == EINTR) {
  }
  server = -1;
}

std::string PostgresCluster::NewDatabase() {
  // The lock keeps names unique across threads: touchline_1, touchline_2 and so on. The count
  // carries on after a restart, as the earlier databases are still there.
  std::lock_guard lock(mutex);
  const std::string name = "touchline_" + std::to_string(++databases);
  PGconn* connection = PQconnectdb(Url("postgres").c_str());
  PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
  const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Copied before PQfinish() frees the connection that owns the text. After a failed connection
  // the result is null, which PQresultStatus() reports as a fatal error.
  std::string message = PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
  if (!made) throw std::runtime_error("cannot create a database: " + message);
  return Url(name);
}

bool PostgresCluster::Create(std::string* error) {
  binaries = FindBinaries();
  if (binaries.empty() || !std::filesystem::exists(binaries / "postgres")) {
    *error = "initdb and postgres not found (scripts/setup installs them)";
    return false;
  }
  if (::geteuid() == 0) {
    const passwd* account = ::getpwnam(RunAsUser);
    if (account == nullptr) {
      *error = std::string("running as root and there is no user ") + RunAsUser +
               " to run PostgreSQL as (scripts/setup creates it)";
      return false;
    }
    switchUser = true;
    user = account->pw_uid;
    group = account->pw_gid;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "touchline-pg-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a temporary folder";
    return false;
  }
  // Set only once mkdtemp() has replaced the X's in place, so the destructor never gets a path
  // that was not created here.
  folder = pattern;
  // Must precede initdb: mkdtemp() makes the folder for its owner alone, and the other user could
  // not enter it.
  if (switchUser && ::chown(folder.c_str(), user, group) != 0) {
    *error = "cannot hand the folder to " + std::string(RunAsUser);
    return false;
  }
  ::chmod(folder.c_str(), 0700);
  const std::string data = (folder / "data").string();
  const std::string initdb = (binaries / "initdb").string();
  // Trust authentication is why Url() carries no password; no locale and UTF8 keep sorting and
  // encoding independent of the machine's settings.
  const std::vector<std::string> arguments{initdb,    "-D",           data,        "-U",
                                           Superuser, "--auth=trust", "--no-sync", "--no-locale",
                                           "-E",      "UTF8"};
  if (Run(arguments) != 0) {
    *error = "initdb failed; see " + (folder / "initdb.log").string();
    return false;
  }
  return true;
}

// The log is named after the program, so initdb writes initdb.log. The result is -1 when the fork
// failed or a signal ended the program.
int PostgresCluster::Run(const std::vector<std::string>& arguments) const {
  const pid_t child =
      Spawn(arguments, folder / (std::filesystem::path(arguments[0]).filename().string() + ".log"));
  if (child < 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t PostgresCluster::Spawn(const std::vector<std::string>& arguments,
                             const std::filesystem::path& logFile) const {
  // Built before the fork because allocating memory is not async-signal-safe. The pointers borrow
  // from `arguments`.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child != 0) return child;
  // In the child: only async-signal-safe calls from here on.
  const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (log >= 0) {
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::close(log);
  }
  if (switchUser) {
    // The user goes last: once root is given up, the groups can no longer be changed.
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) {
      ::_exit(126);
    }
  }
  // Set after the change of user, which clears it: a test run that dies takes its server along.
  ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
  // If the parent died before prctl() took effect, no signal would ever come; a changed parent pid
  // reveals that.
  if (::getppid() != parent) ::_exit(125);
  if (::chdir(folder.c_str()) != 0) ::_exit(124);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace touchline::testing
