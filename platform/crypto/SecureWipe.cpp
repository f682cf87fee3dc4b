// SecureWipe on the crypto library's cleanse.
#include "platform/crypto/SecureWipe.h"

#include <openssl/crypto.h>

namespace kvp {

void SecureWipe(void* data, size_t size)
{
    if (data && size)
        OPENSSL_cleanse(data, size);
}

} // namespace kvp
