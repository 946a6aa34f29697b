/*
 * Starts the server with a certificate and checks that it serves HTTPS, refuses plain HTTP and
 * builds https addresses, then checks that a certificate it cannot read, or one without its key,
 * makes Start return null.
 */
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestCertificate.h"

namespace touchline::server::testing {
namespace {

class TlsTest : public ServerTest {};

TEST_F(TlsTest, CertificateAndKeyServeHttpsWithHttpsUrls) {
  // The client connects by address and verifies the certificate, so the certificate has to name
  // 127.0.0.1.
  const auto made = touchline::testing::MakeSelfSigned(dataDir->Path(), "server", "IP:127.0.0.1");
  ASSERT_FALSE(made.certPath.empty());
  const std::filesystem::path cert = made.certPath;
  const std::filesystem::path key = made.keyPath;
  ServerOptions options = BaseOptions();
  options.tlsCert = cert;
  options.tlsKey = key;
  Restart(options);
  ASSERT_TRUE(server->RootUrl().starts_with("https://127.0.0.1:")) << server->RootUrl();

  httplib::SSLClient client("127.0.0.1", server->Port());
  // Self-signed, so the certificate serves as its own authority on the client's side.
  client.set_ca_cert_path(cert.c_str());
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(5);
  auto config = client.Get("/files/config.json");
  ASSERT_TRUE(config) << httplib::to_string(config.error());
  EXPECT_EQ(config->status, 200);
  nlohmann::json document = nlohmann::json::parse(config->body);
  EXPECT_TRUE(document["tarnsPredictor"]["endpoints"]["mainData"].get<std::string>().starts_with(
      server->RootUrl()));

  auto plain = Client().Get("/files/config.json");
  EXPECT_FALSE(plain && plain->status == 200) << "plain HTTP on the TLS port";
}

TEST_F(TlsTest, UnreadableCertificateStopsTheStart) {
  // The fixture's server is stopped first because Start is called here directly, not through
  // Restart.
  server->Stop();
  ServerOptions options = BaseOptions();
  options.tlsCert = dataDir->Path() / "missing.pem";
  options.tlsKey = dataDir->Path() / "missing.key";
  std::string error;
  EXPECT_EQ(ReferenceServer::Start(options, &error), nullptr);
  EXPECT_FALSE(error.empty());
  // Now only the certificate path is set, which must be refused as well.
  options.tlsKey.reset();
  EXPECT_EQ(ReferenceServer::Start(options, &error), nullptr) << "a certificate without its key";
}

}  // namespace
}  // namespace touchline::server::testing
