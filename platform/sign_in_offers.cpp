/*
 * Tests the client's run-time type, so inheriting SignInOffers is enough.
 */
#include "platform/sign_in_offers.hpp"

#include "platform/online_client.hpp"

namespace qlv {

SignInOffers* SignInOffersOf(OnlineClient& client) {
  return dynamic_cast<SignInOffers*>(&client);
}

}  // namespace qlv
