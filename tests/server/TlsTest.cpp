#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

// Writes a self-signed certificate for 127.0.0.1 and its key; the certificate is its own CA.
void WriteSelfSigned(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  ASSERT_NE(key, nullptr);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    ASSERT_NE(extension, nullptr);
    X509_add_ext(cert.get(), extension, -1);
    X509_EXTENSION_free(extension);
  }
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);

  FILE* certOut = std::fopen(certFile.c_str(), "w");
  ASSERT_NE(certOut, nullptr);
  PEM_write_X509(certOut, cert.get());
  std::fclose(certOut);
  FILE* keyOut = std::fopen(keyFile.c_str(), "w");
  ASSERT_NE(keyOut, nullptr);
  PEM_write_PrivateKey(keyOut, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(keyOut);
}

class TlsTest : public ServerTest {};

TEST_F(TlsTest, CertificateAndKeyServeHttpsWithHttpsUrls) {
  std::filesystem::path cert = dataDir->Path() / "cert.pem";
  std::filesystem::path key = dataDir->Path() / "key.pem";
  WriteSelfSigned(cert, key);
  ServerOptions options = BaseOptions();
  options.tlsCert = cert;
  options.tlsKey = key;
  Restart(options);
  ASSERT_TRUE(server->RootUrl().starts_with("https://127.0.0.1:")) << server->RootUrl();

  httplib::SSLClient client("127.0.0.1", server->Port());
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
  server->Stop();
  ServerOptions options = BaseOptions();
  options.tlsCert = dataDir->Path() / "missing.pem";
  options.tlsKey = dataDir->Path() / "missing.key";
  std::string error;
  EXPECT_EQ(ReferenceServer::Start(options, &error), nullptr);
  EXPECT_FALSE(error.empty());
  options.tlsKey.reset();
  EXPECT_EQ(ReferenceServer::Start(options, &error), nullptr) << "a certificate without its key";
}

}  // namespace
}  // namespace touchline::server::testing
