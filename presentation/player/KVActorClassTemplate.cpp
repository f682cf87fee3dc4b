// The actor class template, filled with a class name.
#include "presentation/player/KVActorClassTemplate.h"

#include <string_view>

#include "core/util/KVModule.h"

namespace {

constexpr uint32_t kActorClassTemplate = 509;
constexpr std::string_view kPlaceholder = "##class_name##";

} // namespace

std::string LoadActorClassTemplate(const KVString& className)
{
    const std::span<const unsigned char> bytes =
        LoadResourceData(FindResourceHandle(kActorClassTemplate, u"TEXT"), u"TEXT", kActorClassTemplate);
    std::string text(bytes.begin(), bytes.end());
    const std::string name = className.ToUtf8();
    for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + name.size()))
        text.replace(at, kPlaceholder.size(), name);
    return text;
}
