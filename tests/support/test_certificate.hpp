#pragma once
// A certificate for the local test service's TLS, made in memory as the service starts: a new
// P-256 key and a certificate signed by itself for 127.0.0.1 and localhost, valid for a day.
// Nothing of it is written anywhere; a client trusts it only when handed it (a test's or a
// scenario's host).

#include <string>

namespace qlv::tests {

struct TestCertificate {
  std::string certificate_pem;
  std::string key_pem;
};

// Empty texts when OpenSSL could not make one.
TestCertificate MakeTestCertificate();

}  // namespace qlv::tests
