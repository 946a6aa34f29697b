#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace touchline::testing {

// A private PostgreSQL cluster for one test run: made with initdb in a temporary folder,
// listening on a Unix socket in that folder only, stopped and removed at the end of the run.
// PostgreSQL refuses to run as root, so as root (CI) it runs as the unprivileged user that
// scripts/setup creates.
class PostgresCluster {
 public:
  static constexpr const char* RunAsUser = "touchline-test";

  struct Options {
    // Off for the tests: the cluster lives as long as the run, and a commit still has to
    // reach its log before it returns.
    bool fsync = false;
  };

  // A cluster of its own (the benchmarks'), or nullptr and the reason.
  static std::unique_ptr<PostgresCluster> Launch(const Options& options, std::string* whyNot);
  // The run's cluster, started on first use (from the test's main thread: the server follows
  // that thread out); nullptr and the reason when PostgreSQL's programs are not installed or
  // the cluster does not start.
  static PostgresCluster* Shared(std::string* whyNot);

  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // A new empty database; its postgresql:// URL.
  std::string NewDatabase();
  // Stops the server (a fast shutdown: sessions are ended) and starts it again on the same
  // data, as an operator's restart does.
  void Stop();
  bool Start(std::string* error);
  bool Running() const { return server > 0; }

 private:
  explicit PostgresCluster(const Options& options) : options(options) {}
  bool Create(std::string* error);
  std::string Url(const std::string& database) const;
  // Runs a PostgreSQL program as the cluster's user, output to `logFile`; its pid.
  pid_t Spawn(const std::vector<std::string>& arguments,
              const std::filesystem::path& logFile) const;
  // Runs one to its end; its exit code.
  int Run(const std::vector<std::string>& arguments) const;

  Options options;
  std::filesystem::path binaries;
  std::filesystem::path folder;
  uid_t user = 0;
  gid_t group = 0;
  bool switchUser = false;
  pid_t server = -1;
  std::mutex mutex;
  int databases = 0;
};

}  // namespace touchline::testing

// Gives `cluster` the run's PostgreSQL cluster, or skips the test (fails it when CI is set).
#define TOUCHLINE_POSTGRES_OR_SKIP(cluster)                                        \
  std::string cluster##WhyNot;                                                     \
  ::touchline::testing::PostgresCluster* cluster =                                 \
      ::touchline::testing::PostgresCluster::Shared(&cluster##WhyNot);             \
  if (cluster == nullptr) {                                                        \
    if (std::getenv("CI") != nullptr) FAIL() << "PostgreSQL: " << cluster##WhyNot; \
    GTEST_SKIP() << "PostgreSQL is not available here: " << cluster##WhyNot;       \
  }
