/*
 * Generates a fresh P-256 key, builds an X.509 certificate that the same key signs, and writes
 * both as PEM files into the caller's folder. Key, certificate and open files sit in unique_ptrs
 * with the small deleters below, so an early return releases whatever exists by then. Any failure
 * on the checked steps gives empty paths.
 */
#include "tests/support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace touchline::testing {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The context names the certificate as both issuer and subject, since it is self-signed.
// X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
bool AddExtension(X509* cert, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (extension == nullptr) return false;
  const bool added = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

}  // namespace

TestCertificate MakeSelfSigned(const std::filesystem::path& folder, const std::string& name,
                               const std::string& subjectAltName) {
  std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  std::unique_ptr<X509, CertFree> cert(X509_new());
  if (!key || !cert) return {};
  // The version field counts from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Starting a minute in the past keeps a clock that runs slightly behind from seeing a
  // certificate that is not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 60 * 60);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* subject = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("touchline test"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), subject);
  // Signing comes last because the signature covers every field and extension set before it.
  if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !AddExtension(cert.get(), NID_subject_alt_name, subjectAltName) ||
      X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
    return {};
  }
  TestCertificate made{(folder / (name + ".crt")).string(), (folder / (name + ".key")).string()};
  std::unique_ptr<std::FILE, FileClose> certFile(std::fopen(made.certPath.c_str(), "w"));
  std::unique_ptr<std::FILE, FileClose> keyFile(std::fopen(made.keyPath.c_str(), "w"));
  if (!certFile || !keyFile || PEM_write_X509(certFile.get(), cert.get()) != 1 ||
      PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return {};
  }
  return made;
}

}  // namespace touchline::testing
