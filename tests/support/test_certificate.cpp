/*
 * Builds a key and a self-signed certificate with OpenSSL and returns both as PEM text. Every
 * OpenSSL object made here sits in a unique_ptr, so the early returns free what was made so far.
 * The certificate is filled in first and signed last, then key and certificate are written to
 * memory buffers and copied out.
 */
#include "tests/support/test_certificate.hpp"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace qlv::tests {
namespace {

template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
// BIO_free returns an int, so it does not fit Freed's void function parameter without this
// wrapper.
void FreeMemory(BIO* b) {
  BIO_free(b);
}

using Key = std::unique_ptr<EVP_PKEY, Freed<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freed<X509, X509_free>>;
using Memory = std::unique_ptr<BIO, Freed<BIO, FreeMemory>>;
using Extension = std::unique_ptr<X509_EXTENSION, Freed<X509_EXTENSION, X509_EXTENSION_free>>;

// The data still belongs to the BIO, so it is copied before the BIO goes.
std::string TextOf(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 && data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// X509_add_ext adds a copy, so the extension made here is still freed here.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  Extension ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

}  // namespace

TestCertificate MakeTestCertificate() {
  Key key(EVP_EC_gen("P-256"));
  Certificate cert(X509_new());
  if (!key || !cert) return {};
  X509* c = cert.get();
  // X.509 counts versions from zero: 2 means version 3, which extensions need.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  // Starts a minute back, so a clock slightly behind still finds it valid.
  X509_gmtime_adj(X509_getm_notBefore(c), -60);
  X509_gmtime_adj(X509_getm_notAfter(c), 24 * 60 * 60);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(c, name);
  // The signature covers the key and the extensions, so signing comes last.
  if (X509_set_pubkey(c, key.get()) != 1 ||
      !AddExtension(c, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
      !AddExtension(c, NID_basic_constraints, "critical,CA:TRUE") ||
      X509_sign(c, key.get(), EVP_sha256()) == 0)
    return {};
  Memory cert_pem(BIO_new(BIO_s_mem())), key_pem(BIO_new(BIO_s_mem()));
  if (!cert_pem || !key_pem || PEM_write_bio_X509(cert_pem.get(), c) != 1 ||
      PEM_write_bio_PrivateKey(key_pem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
          1)
    return {};
  return {TextOf(cert_pem.get()), TextOf(key_pem.get())};
}

}  // namespace qlv::tests
