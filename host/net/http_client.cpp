#include "host/net/http_client.hpp"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/files/atomic_file.hpp"
#include "host/files/file_system.hpp"

namespace qlv::host {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLoopback(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost";
}

// `reached`: a connection to the address was made, so whatever went wrong came from what
// answered, not from the address.
HttpFailure FailureOf(CURLcode code, const char* detail, bool reached) {
  using namespace http_failure;
  const char* kind = kUnknownError;
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      kind = kCannotConnect;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      kind = kTimeout;
      break;
    case CURLE_URL_MALFORMAT:
      kind = kUrlMalformed;
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Said of an address of a scheme there is no transport for, and of an answer that has no
      // status line (one HTTP/0.9 would allow).
      kind = reached ? kMissingStatus : kUrlMalformed;
      break;
    case CURLE_SEND_ERROR:
      kind = kSendError;
      break;
    case CURLE_RECV_ERROR:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_PARTIAL_FILE:
      kind = kReadError;
      break;
    case CURLE_GOT_NOTHING:
      kind = kCannotReadStatusLine;
      break;
    case CURLE_WEIRD_SERVER_REPLY:
      kind = kMissingStatus;
      break;
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
      kind = kCannotCreateSocket;
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      kind = kCancelled;
      break;
    default:
      break;
  }
  std::string text = detail && *detail ? detail : curl_easy_strerror(code);
  return {kind, std::move(text)};
}

}  // namespace

bool IsPlainHeader(std::string_view name, std::string_view value) {
  auto plain = [](std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
  };
  return !name.empty() && name.find_first_of(": \t") == std::string_view::npos && plain(name) &&
         plain(value);
}

std::optional<HttpFailure> RefusedAddress(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return HttpFailure{http_failure::kCannotCreateSocket, "Out of memory."};
  std::optional<HttpFailure> refused;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
      curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    refused = HttpFailure{http_failure::kUrlMalformed, "The address is not a valid URL."};
  } else {
    const std::string_view s(scheme);
    if (s != "http" && s != "https" && s != "ws" && s != "wss")
      refused = HttpFailure{http_failure::kUrlMalformed, "The address is not a web address."};
    else if (!IsLoopback(host))
      refused = HttpFailure{http_failure::kBlocked, "This build reaches 127.0.0.1 only."};
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  return refused;
}

// One transfer: its request, what the worker gathers, and the caller's callbacks (touched on
// the frame thread only).
struct CurlHttpClient::Job : HttpTransfer, std::enable_shared_from_this<CurlHttpClient::Job> {
  HttpRequest request;
  HttpDone done;
  std::atomic<bool> cancelled{false};
  bool finished = false;  // frame thread: the outcome was delivered (or the job cancelled)
  CurlHttpClient* owner = nullptr;

  // Worker only.
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  HttpOutcome outcome;
  std::optional<std::filesystem::path> file, part;
  std::unique_ptr<FileInPieces> out;
  std::size_t received = 0;
  bool resumable = false;         // the part file is kept, and taken up by the next such download
  std::int64_t resumed_from = 0;  // bytes the part file held as a resumable transfer started
  bool body_checked = false;      // the answer's status was looked at before its first byte
  bool to_file = false;           // the body goes to the part file (a 2xx answer)
  bool too_large = false;
  std::int64_t reported = -1;

  void cancel() override { cancelled = true; }
};

struct CurlHttpClient::Event {
  std::shared_ptr<Job> job;
  bool final = false;
  std::int64_t received = 0, total = 0;
};

namespace {

using Job = CurlHttpClient::Job;

// Before a download's first byte: whether the answer is the file (a 2xx status), and for a
// resumed one whether it is the rest asked for (206 from the part's end) or the whole again.
bool CheckDownloadAnswer(Job& job) {
  job.body_checked = true;
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  job.to_file = status >= 200 && status < 300;
  if (!job.to_file || job.resumed_from == 0) return true;
  if (status == 206) {
    const std::string from = "bytes " + std::to_string(job.resumed_from) + "-";
    for (const auto& [name, value] : job.outcome.headers)
      if (curl_strequal(name.c_str(), "Content-Range")) return value.starts_with(from);
    return false;
  }
  // The server sends the whole file: it is written again from its start.
  job.resumed_from = 0;
  return job.out->restart();
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const size_t n = size * count;
  if (job.part && !job.body_checked && !CheckDownloadAnswer(job)) return 0;
  job.received += n;
  if (job.received + static_cast<std::size_t>(job.resumed_from) > job.request.max_body) {
    job.too_large = true;
    return 0;
  }
  if (job.part && job.to_file) {
    if (!job.out->write(std::string_view(data, n))) return 0;
  } else {
    job.outcome.body.append(data, n);
  }
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    job.outcome.headers.clear();  // a new answer (after an interim one)
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    job.outcome.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return n;
}

}  // namespace

CurlHttpClient::CurlHttpClient(const HostFileSystem* files) : files_(files) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpTransfer> CurlHttpClient::send(HttpRequest request, HttpDone done) {
  return start(std::move(request), std::move(done), false);
}

std::shared_ptr<HttpTransfer> CurlHttpClient::send_resumable(HttpRequest request, HttpDone done) {
  return start(std::move(request), std::move(done), true);
}

std::shared_ptr<HttpTransfer> CurlHttpClient::start(HttpRequest request, HttpDone done,
                                                    bool resumable) {
  auto job = std::make_shared<Job>();
  job->resumable = resumable;
  job->owner = this;
  job->done = std::move(done);
  job->request = std::move(request);
  ++pending_;
  std::optional<HttpFailure> refused = RefusedAddress(job->request.url);
  for (const auto& [name, value] : job->request.headers)
    if (!refused && !IsPlainHeader(name, value))
      refused = HttpFailure{http_failure::kUnknownError, "A header of the request is not plain."};
  if (!refused && job->request.download_to) {
    std::optional<std::filesystem::path> real =
        files_ ? files_->real_path(*job->request.download_to) : std::nullopt;
    // The download is written beside its file: a missing folder is made, as a write makes it.
    std::error_code ec;
    if (real) std::filesystem::create_directories(real->parent_path(), ec);
    if (!real || ec)
      refused = HttpFailure{http_failure::kUnknownError, "The download's file can't be written."};
    else
      job->file = *real;
  }
  std::lock_guard lock(mutex_);
  if (refused) {
    job->outcome.failure = std::move(refused);
    outbox_.push_back({job, true});
  } else {
    inbox_.push_back(job);
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
  return job;
}

void CurlHttpClient::trust_certificate(std::string pem) {
  std::lock_guard lock(mutex_);
  trusted_ = std::move(pem);
}

void CurlHttpClient::deliver() {
  {
    std::lock_guard lock(mutex_);
    if (outbox_.empty()) return;
    delivering_.assign(std::make_move_iterator(outbox_.begin()),
                       std::make_move_iterator(outbox_.end()));
    outbox_.clear();
  }
  for (Event& e : delivering_) {
    Job& job = *e.job;
    if (job.finished) continue;
    if (e.final) {
      job.finished = true;
      --pending_;
    }
    if (job.cancelled) continue;
    if (!e.final) {
      if (job.request.progress) job.request.progress(e.received, e.total);
    } else if (job.done) {
      // The callback may start transfers or drop the last handle: keep the job alive.
      std::shared_ptr<Job> keep = e.job;
      HttpDone done = std::move(job.done);
      done(job.outcome);
    }
  }
  delivering_.clear();
}

bool CurlHttpClient::settle(double seconds, const std::function<std::size_t()>& held) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  for (;;) {
    const std::size_t kept = held ? held() : 0;
    {
      std::lock_guard lock(mutex_);
      std::size_t finished = 0;
      for (const Event& e : outbox_)
        if (e.final) ++finished;
      if (finished + kept >= pending_) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void CurlHttpClient::run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::vector<std::shared_ptr<Job>> running;
  auto finish = [&](const std::shared_ptr<Job>& job) {
    curl_multi_remove_handle(multi, job->easy);
    curl_easy_cleanup(job->easy);
    curl_slist_free_all(job->header_list);
    job->easy = nullptr;
    job->header_list = nullptr;
    if (job->part) {
      // The whole file is on disk before it takes the download's name; a failed one goes, and
      // so does an answer that is not the file (an error's envelope): the earlier file stays.
      const bool the_file = job->outcome.status >= 200 && job->outcome.status < 300;
      // A part the server will not go on from (it may hold the whole file already) is started
      // again next time.
      if (job->resumed_from > 0 && job->outcome.status == 416) job->out->restart();
      if (!job->outcome.failure && the_file && !job->out->finish(*job->file))
        job->outcome.failure =
            HttpFailure{http_failure::kUnknownError, "The download's file can't be written."};
      job->out.reset();
    }
    std::lock_guard lock(mutex_);
    outbox_.push_back({job, true});
  };
  for (;;) {
    std::vector<std::shared_ptr<Job>> fresh;
    std::string trusted;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      fresh.swap(inbox_);
      if (!fresh.empty()) trusted = trusted_;
    }
    for (const std::shared_ptr<Job>& job : fresh) {
      const HttpRequest& r = job->request;
      CURL* easy = curl_easy_init();
      job->easy = easy;
      if (!easy) {
        job->outcome.failure = HttpFailure{http_failure::kCannotCreateSocket, "No handle."};
        std::lock_guard lock(mutex_);
        outbox_.push_back({job, true});
        continue;
      }
      curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(r.connect_timeout * 1000));
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.transfer_timeout * 1000));
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.max_body));
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
      // Over TLS the server's certificate is checked, with its name, against the system's
      // authorities, or against the one certificate this client was told to trust.
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!trusted.empty()) {
        curl_blob blob{trusted.data(), trusted.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
      }
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
      curl_easy_setopt(easy, CURLOPT_HEADERDATA, job.get());
      curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(
          easy, CURLOPT_XFERINFOFUNCTION,
          +[](void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
            Job& job = *static_cast<Job*>(user);
            if (job.cancelled) return 1;
            if (job.request.progress && now != job.reported) {
              job.reported = now;
              // A resumed download counts what the part file held before.
              const std::int64_t before = job.to_file ? job.resumed_from : 0;
              std::lock_guard lock(job.owner->mutex_);
              job.owner->outbox_.push_back(
                  {job.shared_from_this(), false, now + before, total > 0 ? total + before : 0});
            }
            return 0;
          });
      curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
      if (job->file) {
        job->part = job->file->string() + ".part";
        if (job->resumable) {
          job->out = std::make_unique<FileInPieces>(*job->part, FileInPieces::GoOn{});
          job->resumed_from = static_cast<std::int64_t>(job->out->size());
          if (job->resumed_from > 0)
            curl_easy_setopt(easy, CURLOPT_RANGE,
                             (std::to_string(job->resumed_from) + "-").c_str());
        } else {
          job->out = std::make_unique<FileInPieces>(*job->part);
        }
      }
      for (const auto& [name, value] : r.headers)
        job->header_list = curl_slist_append(job->header_list, (name + ": " + value).c_str());
      job->header_list = curl_slist_append(job->header_list, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->header_list);
      if (r.method == "GET" && !r.body) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // Never on a connection kept from an earlier request: libcurl sends a request again by
        // itself when a kept connection closes before any answer, and an upload that arrived
        // the first time must not arrive twice.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        if (r.body) {
          curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(r.body->size()));
          curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body->data());
        }
      }
      curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
      curl_multi_add_handle(multi, easy);
      running.push_back(job);
    }
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      const CURLcode code = msg->data.result;
      for (auto it = running.begin(); it != running.end(); ++it) {
        if (it->get() != raw) continue;
        std::shared_ptr<Job> job = *it;
        running.erase(it);
        if (code != CURLE_OK) {
          char* ip = nullptr;
          curl_easy_getinfo(job->easy, CURLINFO_PRIMARY_IP, &ip);
          job->outcome.failure = FailureOf(code, job->error, ip && *ip);
          if (job->too_large)
            job->outcome.failure =
                HttpFailure{http_failure::kReadError, "The answer is too large."};
          job->outcome.headers.clear();
          job->outcome.body.clear();
        } else {
          long status = 0;
          curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
          job->outcome.status = static_cast<int>(status);
        }
        finish(job);
        break;
      }
    }
    // A cancelled transfer stops at once rather than at its next progress report.
    for (auto it = running.begin(); it != running.end();) {
      if ((*it)->cancelled) {
        (*it)->outcome.failure = HttpFailure{http_failure::kCancelled, "Cancelled."};
        std::shared_ptr<Job> job = *it;
        it = running.erase(it);
        finish(job);
      } else {
        ++it;
      }
    }
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  for (const std::shared_ptr<Job>& job : running) {
    curl_multi_remove_handle(multi, job->easy);
    curl_easy_cleanup(job->easy);
    curl_slist_free_all(job->header_list);
  }
}

}  // namespace qlv::host
