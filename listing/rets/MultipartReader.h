// Splits a multipart body (RFC 2046) into its parts' headers and bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/rets/HeaderList.h"

namespace kvrets {

struct MultipartPart {
    HeaderList headers;
    std::string_view body;  // a view into the body given to Split
};

class MultipartReader {
public:
    // The parts between the boundaries. Throws RetsException (Parse) naming `where` for a missing
    // or unusable boundary, a body without its closing boundary, or a part with broken headers.
    static std::vector<MultipartPart> Split(std::string_view body, const std::string& boundary,
                                            const std::string& where);
};

} // namespace kvrets
