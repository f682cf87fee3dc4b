// A per-user RSA key pair kept in a private file, and encryption of short secrets with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvp {

class RsaKeyPair {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr int kKeyBits = 2048;

    RsaKeyPair();
    ~RsaKeyPair();
    RsaKeyPair(const RsaKeyPair&) = delete;
    RsaKeyPair& operator=(const RsaKeyPair&) = delete;

    // <config>/Korvent/PasswordKey.pem, beside the settings files.
    static std::filesystem::path DefaultPath();

    // Reads the key from the file, or makes a new pair and writes it there (mode 0600) when there
    // is no file. A file that cannot be read or holds no RSA private key is left as it is: the
    // result is false and every later Encrypt and Decrypt fails.
    bool LoadOrCreate(const std::filesystem::path& file);
    bool IsLoaded() const { return m_key != nullptr; }
    void Release();

    // Why the last LoadOrCreate, Encrypt or Decrypt failed.
    const std::string& GetError() const { return m_error; }

    // The largest clear text Encrypt takes, in bytes.
    size_t GetMaxClearSize() const;
    // RSA-OAEP with SHA-256; nothing when there is no key or the clear text is too long.
    std::optional<Bytes> Encrypt(const Bytes& clear);
    // Nothing when there is no key or the bytes were not made by Encrypt with this key.
    std::optional<Bytes> Decrypt(const Bytes& encrypted);

    // Frees the library's key object.
    struct KeyDeleter {
        void operator()(void* key) const;
    };

private:
    bool Load(const std::filesystem::path& file);
    bool Create(const std::filesystem::path& file);

    std::unique_ptr<void, KeyDeleter> m_key;  // EVP_PKEY
    std::string m_error;
};

} // namespace kvp
