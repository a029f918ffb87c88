/*
 * Builds a throwaway certificate authority and one server certificate under it, in memory, for
 * tests that speak TLS. MakeTestPki makes two fresh keys, then the authority, since the server
 * certificate takes its issuer name and signature from it, and writes the results as PEM text. The
 * authority's key is dropped on return, so nothing more can be signed with it.
 */
#include "player/desktop/tests/TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr long kValidSeconds = 24L * 60 * 60;
// Starting an hour in the past keeps a checker whose clock runs a little behind from finding the
// certificate not yet valid.
constexpr long kBackdateSeconds = 60L * 60;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

Key NewKey() { return Key(EVP_EC_gen("P-256"), EVP_PKEY_free); }

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(extension != nullptr, "extension");
  // X509_add_ext stores a copy, -1 puts it last, and the extension made here stays ours to free.
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer) {
  Cert cert(X509_new(), X509_free);
  // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kBackdateSeconds);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an issuer the certificate names itself, so its subject must be filled in before this.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer != nullptr ? issuer : cert.get()));
  return cert;
}

template <typename Write>
std::string Pem(Write write) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  Check(write(bio.get()) == 1, "pem");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

}  // namespace

TestPki MakeTestPki(const std::string& subjectAltName) {
  Key caKey = NewKey();
  Key key = NewKey();
  Check(caKey && key, "key");
  Cert ca = NewCert(caKey.get(), "Vessaro test authority", 1, nullptr);
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // The signature covers the extensions, so it comes after the last of them.
  Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "sign authority");
  Cert cert = NewCert(key.get(), "Vessaro test server", 2, ca.get());
  AddExtension(cert.get(), ca.get(), NID_subject_alt_name, subjectAltName.c_str());
  AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  Check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "sign server");
  TestPki pki;
  pki.caPem = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
  pki.certPem = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
  pki.keyPem =
      Pem([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return pki;
}
