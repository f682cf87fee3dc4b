// The application looks by command id and the visual manager each installs.
#pragma once

#include <cstdint>
#include <memory>

namespace kvp {
class VisualManager;
}

// The manager of a look id in 9100-9200. The background-picture switch changes only for
// 9109-9112 (off, on, off, on); other ids leave it as it is.
std::unique_ptr<kvp::VisualManager> CreateLookManager(uint32_t lookId, bool& backgroundPicture);
