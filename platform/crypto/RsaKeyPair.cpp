// The key pair on OpenSSL 3: made once per user, kept as PEM in a 0600 file, OAEP encryption.
#include "platform/crypto/RsaKeyPair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "platform/profile/Profile.h"

namespace kvp {

namespace {

constexpr size_t kMaxKeyFileSize = 64 * 1024;

EVP_PKEY* KeyOf(const std::unique_ptr<void, RsaKeyPair::KeyDeleter>& key)
{
    return static_cast<EVP_PKEY*>(key.get());
}

// The library's reason for the last failure, and empties its error queue.
std::string OpenSslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "unknown reason";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_PKEY_CTX, ContextDeleter>;

// A context set up for OAEP with SHA-256 (hash and mask), or null.
Context OaepContext(EVP_PKEY* key, bool encrypt)
{
    Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!context)
        return nullptr;
    const int started = encrypt ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_decrypt_init(context.get());
    if (started <= 0 || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_OAEP_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), EVP_sha256()) <= 0)
        return nullptr;
    return context;
}

} // namespace

void RsaKeyPair::KeyDeleter::operator()(void* key) const
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

RsaKeyPair::RsaKeyPair() = default;
RsaKeyPair::~RsaKeyPair() = default;

std::filesystem::path RsaKeyPair::DefaultPath()
{
    return Profile::DefaultPath("PasswordKey").parent_path() / "PasswordKey.pem";
}

void RsaKeyPair::Release()
{
    m_key.reset();
}

bool RsaKeyPair::LoadOrCreate(const std::filesystem::path& file)
{
    m_key.reset();
    m_error.clear();
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0)
        return Load(file);
    if (errno != ENOENT) {
        m_error = file.string() + ": " + ErrnoText(errno);
        return false;
    }
    // Two programs starting at once may both make a pair; only the first one written is kept.
    if (Create(file))
        return true;
    return ::stat(file.c_str(), &info) == 0 && Load(file);
}

bool RsaKeyPair::Load(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        m_error = file.string() + ": " + ErrnoText(errno);
        return false;
    }
    struct stat info {};
    std::string text;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= kMaxKeyFileSize;
    if (!ok) {
        m_error = file.string() + ": not a key file";
    } else {
        // Whatever made the file, the secret is the user's alone.
        if ((info.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        text.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = file.string() + ": " + (n < 0 ? ErrnoText(errno) : std::string("cut short"));
                ok = false;
            } else {
                done += static_cast<size_t>(n);
            }
        }
    }
    ::close(fd);
    if (!ok)
        return false;

    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    OPENSSL_cleanse(text.data(), text.size());
    if (!key) {
        m_error = file.string() + ": no private key in the file (" + OpenSslError() + ")";
        return false;
    }
    m_key.reset(key);
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key) < 1024) {
        m_key.reset();
        m_error = file.string() + ": the key is not an RSA key of at least 1024 bits";
        return false;
    }
    return true;
}

bool RsaKeyPair::Create(const std::filesystem::path& file)
{
    std::error_code folderError;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), folderError);
    if (folderError) {
        m_error = file.parent_path().string() + ": " + folderError.message();
        return false;
    }
    EVP_PKEY* made = EVP_RSA_gen(kKeyBits);
    if (!made) {
        m_error = "cannot make a key pair (" + OpenSslError() + ")";
        return false;
    }
    std::unique_ptr<void, KeyDeleter> key(made);

    // Written to a private temporary file, then linked under the final name, which fails rather
    // than replace a key that another program wrote in the meantime.
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        m_error = file.string() + ": " + ErrnoText(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    bool ok = false;
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_fd(fd, BIO_NOCLOSE));
    if (bio && PEM_write_bio_PrivateKey(bio.get(), made, nullptr, nullptr, 0, nullptr, nullptr) == 1 &&
        BIO_flush(bio.get()) == 1 && ::fsync(fd) == 0)
        ok = true;
    else
        m_error = file.string() + ": cannot write the key (" + OpenSslError() + ")";
    bio.reset();
    ::close(fd);
    if (ok && ::link(temporary.c_str(), file.c_str()) != 0) {
        m_error = file.string() + ": " + ErrnoText(errno);
        ok = false;
    }
    ::unlink(temporary.c_str());
    if (ok)
        m_key = std::move(key);
    return ok;
}

size_t RsaKeyPair::GetMaxClearSize() const
{
    if (!m_key)
        return 0;
    // OAEP takes two hashes and two bytes of every block.
    const int size = EVP_PKEY_get_size(KeyOf(m_key));
    return size > 66 ? static_cast<size_t>(size - 66) : 0;
}

std::optional<RsaKeyPair::Bytes> RsaKeyPair::Encrypt(const Bytes& clear)
{
    if (!m_key) {
        m_error = "no key";
        return std::nullopt;
    }
    if (clear.size() > GetMaxClearSize()) {
        m_error = "the text is longer than " + std::to_string(GetMaxClearSize()) + " bytes";
        return std::nullopt;
    }
    Context context = OaepContext(KeyOf(m_key), true);
    size_t size = 0;
    if (!context || EVP_PKEY_encrypt(context.get(), nullptr, &size, clear.data(), clear.size()) <= 0) {
        m_error = OpenSslError();
        return std::nullopt;
    }
    Bytes out(size);
    if (EVP_PKEY_encrypt(context.get(), out.data(), &size, clear.data(), clear.size()) <= 0) {
        m_error = OpenSslError();
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<RsaKeyPair::Bytes> RsaKeyPair::Decrypt(const Bytes& encrypted)
{
    if (!m_key) {
        m_error = "no key";
        return std::nullopt;
    }
    if (encrypted.size() != static_cast<size_t>(EVP_PKEY_get_size(KeyOf(m_key)))) {
        m_error = "the data is not one block of this key";
        return std::nullopt;
    }
    Context context = OaepContext(KeyOf(m_key), false);
    size_t size = 0;
    if (!context || EVP_PKEY_decrypt(context.get(), nullptr, &size, encrypted.data(), encrypted.size()) <= 0) {
        m_error = OpenSslError();
        return std::nullopt;
    }
    Bytes out(size);
    if (EVP_PKEY_decrypt(context.get(), out.data(), &size, encrypted.data(), encrypted.size()) <= 0) {
        OPENSSL_cleanse(out.data(), out.size());
        m_error = "the data was not encrypted with this key";
        ERR_clear_error();
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

} // namespace kvp
