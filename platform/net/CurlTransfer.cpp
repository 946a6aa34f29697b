/*
 * Carries one HTTP request through a curl easy handle and turns the outcome into an HttpResponse.
 * The constructor and, for a post, SetPost configure the handle; while it is performed, OnHeader
 * and OnBody collect the reply, and Finish then moves the result out. A failure during setup is
 * stored and returned by Finish, so SetupFailure must be checked before the handle is used, as it
 * may be null. The body's buffer is charged to a shared budget for as long as this object holds
 * it.
 */
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace touchline::platform {

namespace {

bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) != 0 || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// A line break inside a value would end the header and begin another. The length of 3 is given
// because a plain literal would end at its null character.
bool ValidHeader(const HttpHeader& header) {
  return !header.name.empty() && std::all_of(header.name.begin(), header.name.end(), IsTokenChar) &&
         header.value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// The result points into the text passed in and must not outlive it. Text of blanks alone gives an
// empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Separates a reply that arrived but could not be used from the remaining errors, which count as
// connection trouble.
HttpResult Classify(CURLcode code) {
  switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpResult::DataProcessingError;
    default:
      return HttpResult::ConnectionError;
  }
}

long Milliseconds(std::chrono::milliseconds duration) {
  // 0 means "no limit" to curl; a limit is always wanted.
  return std::max<long>(1, static_cast<long>(duration.count()));
}

}  // namespace

// A function-local static is initialized once, and threads arriving during that first call wait
// for it to finish.
void EnsureCurlInitialized() {
  // Never cleaned up: a detached worker may still be inside curl when the process exits.
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  static_cast<void>(initialized);
}

CurlTransfer::CurlTransfer(const std::string& url, const HttpHeaders& headers,
                           const HttpSettings& settings, TransferBudget* transferBudget)
    : maxBodyBytes(settings.maxBodyBytes), budget(transferBudget) {
  EnsureCurlInitialized();
  // Headers are built before the handle exists, so a bad one leaves easy null with the failure
  // stored; Finish looks at the failure first.
  for (const HttpHeader& header : headers) {
    if (!ValidHeader(header)) {
      Fail(HttpResult::ConnectionError, "request not sent: invalid header '" + header.name + "'");
      return;
    }
    // "Name;" is curl's way to send a header with an empty value ("Name:" would drop it).
    const std::string line =
        header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    if (!AddHeaderLine(line)) return;
  }
  easy = curl_easy_init();
  if (easy == nullptr) {
    Fail(HttpResult::ConnectionError, "request not sent: curl could not make a handle");
    return;
  }
  // curl keeps this pointer and the ones to this object set below, so the object must stay at its
  // address while the handle is in use.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Keeps curl from using signals for its timeouts, which do not mix with threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  // curl reads -1 as no limit on redirects, so negative settings become 0.
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, settings.maxRedirects)));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caBundlePath.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caBundlePath.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.connectTimeout));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(settings.totalTimeout));
  // A declared length over the cap fails before any byte is read; the write callback catches
  // the rest (chunked or compressed bodies).
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders);
}

CurlTransfer::~CurlTransfer() {
  // Gives back what the body still holds, so a cancelled transfer does not keep its share of the
  // budget.
  if (budget != nullptr) budget->Resize(held, 0);
  if (easy != nullptr) curl_easy_cleanup(easy);
  curl_slist_free_all(requestHeaders);
}

// Must be called before the transfer starts. After a failed setup it does nothing, so the first
// error is the one reported.
void CurlTransfer::SetPost(std::string_view contentType, std::string content) {
  if (setupFailure) return;
  if (!ValidHeader({"Content-Type", std::string(contentType)})) {
    Fail(HttpResult::ConnectionError, "request not sent: invalid content type");
    return;
  }
  // Without "Expect:" curl would hold a larger body back waiting for a 100 Continue.
  if (!AddHeaderLine("Content-Type: " + std::string(contentType)) || !AddHeaderLine("Expect:")) {
    return;
  }
  // curl does not copy the data given as POSTFIELDS, so the content moves into a member first and
  // must stay unchanged until the transfer is over.
  postBody = std::move(content);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
  // Without request headers the constructor handed curl a null list, so the list is set again now
  // that it has entries.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders);
}

HttpResponse CurlTransfer::Finish(CURLcode code) {
  if (setupFailure) return *setupFailure;
  HttpResponse response;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // The body leaves the transfer now: whoever takes it owns that memory.
  if (budget != nullptr) budget->Resize(held, 0);
  held = 0;
  if (code == CURLE_OK) {
    // A 404 is a completed transfer to curl, so the status decides here. Its body and headers are
    // still handed over, as they may explain the error.
    response.result = status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
    if (response.result == HttpResult::ProtocolError) {
      response.error = statusLine.empty() ? "HTTP status " + std::to_string(status) : statusLine;
    }
    response.body = std::move(body);
    response.headers = std::move(responseHeaders);
    return response;
  }
  // The flags come before the code: stopping in OnBody reaches here as a write error, which alone
  // would not tell the cap from the budget.
  if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
    response.result = HttpResult::DataProcessingError;
    response.error = "body exceeds the limit of " + std::to_string(maxBodyBytes) + " bytes";
    return response;
  }
  // This flag is set only when Reserve was refused by a budget, so the pointer is not null here.
  if (overBudget) {
    response.result = HttpResult::DataProcessingError;
    response.error = "body does not fit in the " + std::to_string(budget->Limit()) +
                     " bytes that all transfers in flight may hold";
    return response;
  }
  response.result = Classify(code);
  // curl may leave the buffer empty, and then its general text for the code is used.
  response.error = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code);
  return response;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const std::size_t bytes = size * count;
  // The body never grows past the cap, so the subtraction cannot go below zero, and unlike a sum
  // it cannot overflow. With a cap of 100 and 90 bytes held, 10 more are taken and 11 stop the
  // transfer.
  if (bytes > transfer.maxBodyBytes - transfer.body.size()) {
    transfer.overCap = true;
    transfer.DropBody();
    return 0;  // stops the transfer with a write error
  }
  if (!transfer.Reserve(transfer.body.size() + bytes)) {
    transfer.overBudget = true;
    transfer.DropBody();
    return 0;
  }
  transfer.body.append(data, bytes);
  return bytes;
}

bool CurlTransfer::Reserve(std::size_t needed) {
  if (needed <= body.capacity()) return true;
  // A string at least doubles its buffer when it grows, so asking for that keeps the count
  // exact; a first buffer takes the announced length at once.
  std::size_t wanted = std::max(needed, body.capacity() * 2);
  // The announced length serves only a first buffer, and only if it covers the bytes at hand and
  // stays within the cap. With 16000 bytes arriving of 1000000 announced, one buffer of 1000000 is
  // reserved and no regrowth follows.
  curl_off_t announced = -1;
  if (body.empty() &&
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
      announced > 0 && static_cast<std::size_t>(announced) >= needed &&
      static_cast<std::size_t>(announced) <= maxBodyBytes) {
    wanted = static_cast<std::size_t>(announced);
  }
  // The old buffer lives until the new one has the bytes, so both must fit for a moment.
  if (budget != nullptr && !budget->Fits(wanted)) return false;
  body.reserve(wanted);
  // The string may allocate more than was asked for, so its real capacity is charged.
  if (budget != nullptr) budget->Resize(held, body.capacity());
  held = body.capacity();
  return true;
}

void CurlTransfer::DropBody() {
  // Swapping with an empty string frees the buffer; clear() would keep the memory while the budget
  // counted it as returned.
  std::string().swap(body);
  if (budget != nullptr) budget->Resize(held, 0);
  held = 0;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  const std::size_t bytes = size * count;
  const std::string_view line = Trim(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // Each redirect hop and interim response starts a new header block.
    transfer.statusLine = line;
    // So after a redirect only the headers of the last response remain.
    transfer.responseHeaders.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    // Split at the first colon, so "Name: a:b" gives the value "a:b". Repeated names stay separate
    // entries in order of arrival, and the blank line that ends a block has no colon and is passed
    // over.
    transfer.responseHeaders.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  // Returning fewer bytes than were given would make curl abort the transfer.
  return bytes;
}

void CurlTransfer::Fail(HttpResult result, std::string error) {
  HttpResponse response;
  response.result = result;
  response.error = std::move(error);
  setupFailure = std::move(response);
}

bool CurlTransfer::AddHeaderLine(const std::string& line) {
  // On failure curl returns null and leaves the old list as it was, so the member is replaced only
  // after the check and the destructor can still free it.
  curl_slist* extended = curl_slist_append(requestHeaders, line.c_str());
  if (extended == nullptr) {
    Fail(HttpResult::ConnectionError, "request not sent: out of memory");
    return false;
  }
  requestHeaders = extended;
  return true;
}

}  // namespace touchline::platform
