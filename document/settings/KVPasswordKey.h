// Encryption of the passwords the settings keep: the user's key pair and the stored text form.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/string/KVString.h"
#include "platform/crypto/RsaKeyPair.h"

class KVAppSettings;

class KVPasswordKey {
public:
    // Loads the user's key pair from the file; when there is no file yet, the pair is made there by
    // the first encryption. False (reason in GetError) when the file cannot be used: every
    // encryption and decryption then fails.
    bool Import(const std::filesystem::path& keyFile = kvp::RsaKeyPair::DefaultPath());
    // Forgets the key; encryption and decryption fail until the next Import.
    void Release();
    bool HasKey() const { return m_key.IsLoaded(); }
    // Why the last call failed.
    const std::string& GetError() const { return m_error; }

    // The stored form of a clear text: its UTF-8 bytes encrypted, as base64url text. Nothing when
    // encryption fails; then nothing may be stored.
    std::optional<KVString> EncryptString(const KVString& clear);
    // The clear text of a stored form; an empty text gives an empty text. Nothing when the text is
    // not the base64url of one encrypted block or does not decrypt with this key.
    std::optional<KVString> DecryptString(const KVString& stored);

    // Stores a password in the settings encrypted, or removes it when it is empty. False when it
    // cannot be encrypted: the value stored before stays as it was.
    bool StorePassword(KVAppSettings& settings, std::string_view section, std::string_view entry,
                       const KVString& clear);
    // The clear text of a stored password ("" when none is stored); nothing when it cannot be
    // decrypted.
    std::optional<KVString> LoadPassword(const KVAppSettings& settings, std::string_view section,
                                         std::string_view entry);

private:
    // Loads or makes the key on first use; false when there is none to use.
    bool EnsureKey(bool create);

    kvp::RsaKeyPair m_key;
    std::filesystem::path m_keyFile;  // empty when no key is to be used
    std::string m_error;
};

// The running application's key (see KVAppData); nothing when there is none or it fails.
std::optional<KVString> EncryptString(const KVString& clear);
std::optional<KVString> DecryptString(const KVString& stored);
