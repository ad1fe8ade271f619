/*
 * Asks the client at run time whether it also implements feedback reports.
 */
#include "platform/feedback.hpp"

#include "platform/online_client.hpp"

namespace qlv {

FeedbackReports* FeedbackOf(OnlineClient& client) {
  // Cast by address: a failed reference cast would throw instead.
  return dynamic_cast<FeedbackReports*>(&client);
}

}  // namespace qlv
