#pragma once

#include <cstdint>
#include <string>

namespace fetch {

class ReceivedFile;

/// What the server said of its answer before the body, as the HTTP library gives it.
struct Answer {
  int status = 0;
  std::string contentType;
  int64_t contentLength = -1;  ///< -1 when the server does not say
};

/// Refuses, by a FetchFailure, an answer that cannot be the pinned file: an HTTP error, a web
/// page, or a length other than the pinned size. Shared by both HTTP libraries, so that both
/// speak alike.
void checkAnswer(const Answer& answer, const std::string& url, int64_t size);

/// Fetches `url` (https:// or http://) into `file`, following redirects to https:// only, with the
/// system's trusted certificates and proxy settings. Gives up after `stallSeconds` without a byte.
/// Throws FetchFailure.
void httpGet(const std::string& url, ReceivedFile& file, int stallSeconds);

/// `url` as it may be shown: without a user name and password (http://user:secret@host/).
std::string shownAddress(const std::string& url);

/// The message for a transfer that stalled.
std::string stallMessage(int stallSeconds);

}  // namespace fetch
