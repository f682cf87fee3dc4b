// Result texts of the network clients.
#include "platform/net/NetResult.h"

#include <curl/curl.h>

namespace kvp {

static_assert(NetResult::kUnsupportedAddress == CURLE_UNSUPPORTED_PROTOCOL);
static_assert(NetResult::kBadAddress == CURLE_URL_MALFORMAT);
static_assert(NetResult::kCouldNotConnect == CURLE_COULDNT_CONNECT);
static_assert(NetResult::kTimedOut == CURLE_OPERATION_TIMEDOUT);
static_assert(NetResult::kCancelled == CURLE_ABORTED_BY_CALLBACK);
static_assert(NetResult::kCertificateRefused == CURLE_PEER_FAILED_VERIFICATION);
static_assert(NetResult::kReplyTooLarge == CURLE_FILESIZE_EXCEEDED);
static_assert(NetResult::kLoginDenied == CURLE_LOGIN_DENIED);

NetResult NetResult::Failure(int code)
{
    return {code, NetResultText(code)};
}

std::string NetResultText(int code)
{
    if (code >= 100)
        return "The server answered with HTTP status " + std::to_string(code) + ".";
    switch (code) {
    case CURLE_OK: return "No error.";
    case CURLE_UNSUPPORTED_PROTOCOL: return "The address uses a protocol that cannot be used here.";
    case CURLE_URL_MALFORMAT: return "The address or remote file name is not valid.";
    case CURLE_COULDNT_RESOLVE_HOST: return "The server's name could not be resolved.";
    case CURLE_COULDNT_CONNECT: return "The server could not be reached.";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT: return "The server's reply could not be understood.";
    case CURLE_REMOTE_ACCESS_DENIED: return "The server refused access to the remote file.";
    case CURLE_FTP_COULDNT_SET_TYPE: return "The server refused the binary transfer type.";
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT: return "The data connection to the server could not be opened.";
    case CURLE_PARTIAL_FILE: return "The transfer ended before all data arrived.";
    case CURLE_QUOTE_ERROR: return "The server refused the command.";
    case CURLE_UPLOAD_FAILED: return "The server refused the file.";
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR: return "The data could not be passed on.";
    case CURLE_OUT_OF_MEMORY: return "Out of memory.";
    case CURLE_OPERATION_TIMEDOUT: return "The server did not answer in time.";
    case CURLE_ABORTED_BY_CALLBACK: return "The transfer was cancelled.";
    case CURLE_GOT_NOTHING: return "The server closed the connection without a reply.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "The connection to the server was lost.";
    case CURLE_SSL_CONNECT_ERROR: return "The secure connection to the server failed.";
    case CURLE_PEER_FAILED_VERIFICATION: return "The server's certificate could not be verified.";
    case CURLE_USE_SSL_FAILED: return "The server does not offer a secure connection.";
    case CURLE_LOGIN_DENIED: return "The server refused the login.";
    case CURLE_FILESIZE_EXCEEDED: return "The server's reply is too large.";
    case CURLE_SSL_CACERT_BADFILE: return "The trusted certificates could not be read.";
    default: return "The network operation failed.";
    }
}

} // namespace kvp
