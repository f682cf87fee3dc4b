// Stored passwords: RSA encryption with the user's key pair, kept as base64url text.
#include "document/settings/KVPasswordKey.h"

#include "core/util/KVBase64Url.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVAppSettings.h"
#include "platform/crypto/SecureWipe.h"

namespace {

constexpr const char* kEncryptFailed = "Failed to encrypt passed string.";
constexpr const char* kDecryptFailed = "Failed to decrypt passed string.";

// Clear bytes are wiped before their memory goes back.
struct ClearBytes {
    std::vector<uint8_t> bytes;
    ~ClearBytes() { kvp::SecureWipe(bytes.data(), bytes.size()); }
};

} // namespace

bool KVPasswordKey::Import(const std::filesystem::path& keyFile)
{
    Release();
    m_error.clear();
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(keyFile, error))) {
        m_keyFile = keyFile;  // made when the first password is stored
        return true;
    }
    if (!m_key.LoadOrCreate(keyFile)) {
        m_error = m_key.GetError();
        return false;
    }
    m_keyFile = keyFile;
    return true;
}

void KVPasswordKey::Release()
{
    m_key.Release();
    m_keyFile.clear();
}

bool KVPasswordKey::EnsureKey(bool create)
{
    if (m_key.IsLoaded())
        return true;
    if (m_keyFile.empty()) {
        m_error = "there is no key";
        return false;
    }
    if (!create) {
        // Nothing stored can have been encrypted before the key was made.
        m_error = "there is no key yet";
        return false;
    }
    if (m_key.LoadOrCreate(m_keyFile))
        return true;
    m_error = m_key.GetError();
    return false;
}

std::optional<KVString> KVPasswordKey::EncryptString(const KVString& clear)
{
    m_error.clear();
    if (!EnsureKey(true)) {
        m_error = std::string(kEncryptFailed) + " " + m_error;
        return std::nullopt;
    }
    ClearBytes utf8;
    {
        std::string text = clear.ToUtf8();
        utf8.bytes.assign(text.begin(), text.end());
        kvp::SecureWipe(text.data(), text.size());
    }
    const std::optional<std::vector<uint8_t>> encrypted = m_key.Encrypt(utf8.bytes);
    if (!encrypted) {
        m_error = std::string(kEncryptFailed) + " " + m_key.GetError();
        return std::nullopt;
    }
    const std::u16string text = EncodeBase64Url(encrypted->data(), encrypted->size());
    return KVString(text.data(), static_cast<int>(text.size()));
}

std::optional<KVString> KVPasswordKey::DecryptString(const KVString& stored)
{
    m_error.clear();
    if (stored.IsEmpty())
        return KVString();
    if (!EnsureKey(false)) {
        m_error = std::string(kDecryptFailed) + " " + m_error;
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> encrypted = DecodeBase64Url(stored.View(), true);
    if (!encrypted) {
        m_error = std::string(kDecryptFailed) + " The stored text is not base64url.";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> clear = m_key.Decrypt(*encrypted);
    if (!clear) {
        m_error = std::string(kDecryptFailed) + " " + m_key.GetError();
        return std::nullopt;
    }
    ClearBytes wiped{std::move(*clear)};
    return KVString::FromUtf8(std::string_view(reinterpret_cast<const char*>(wiped.bytes.data()), wiped.bytes.size()));
}

bool KVPasswordKey::StorePassword(KVAppSettings& settings, std::string_view section, std::string_view entry,
                                  const KVString& clear)
{
    if (clear.IsEmpty()) {
        m_error.clear();
        settings.DeleteSectionEntry(section, entry);
        return true;
    }
    const std::optional<KVString> stored = EncryptString(clear);
    if (!stored)
        return false;
    settings.WriteSectionString(section, entry, *stored);
    return true;
}

std::optional<KVString> KVPasswordKey::LoadPassword(const KVAppSettings& settings, std::string_view section,
                                                    std::string_view entry)
{
    return DecryptString(settings.GetSectionString(section, entry));
}

std::optional<KVString> EncryptString(const KVString& clear)
{
    KVAppData* data = KVAppData::Get();
    return data ? data->GetPasswordKey().EncryptString(clear) : std::nullopt;
}

std::optional<KVString> DecryptString(const KVString& stored)
{
    KVAppData* data = KVAppData::Get();
    return data ? data->GetPasswordKey().DecryptString(stored) : std::nullopt;
}
