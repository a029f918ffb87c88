#pragma once

#include <string>

// A certificate authority of the test's own and a server certificate it
// signed for one subject alternative name ("IP:127.0.0.1", "DNS:x"), in PEM.
struct TestPki {
  std::string caPem;
  std::string certPem;
  std::string keyPem;
};

TestPki MakeTestPki(const std::string& subjectAltName);
