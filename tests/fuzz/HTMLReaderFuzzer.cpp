// libFuzzer target: arbitrary UTF-16 text through the HTML reader, every attribute through its readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/text/KVHTMLReader.h"

namespace {

class Sink : public KVHTMLReaderEvents {
public:
    void OnStartTag(KVHTMLTag& tag, uint32_t, bool& abort) override
    {
        abort = false;
        const KVHTMLAttributes* attributes = tag.GetAttributes();
        if (!attributes)
            return;
        for (int i = 0; i < attributes->GetCount(); ++i) {
            KVHTMLElementAttribute attribute = attributes->GetAt(i);
            int unit = 0;
            sum += attribute.GetColorValue() + attribute.GetColorText().GetLength() + attribute.GetPercent(100) +
                   attribute.GetLength(unit) + attribute.GetBool() + attribute.GetInt() + unit;
        }
    }
    void OnText(const KVString& text, uint32_t, bool& abort) override
    {
        abort = false;
        sum += text.GetLength();
    }

    int64_t sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    Sink sink;
    KVHTMLReader reader;
    reader.SetEvents(&sink);
    reader.SetOption(KVHTMLReader::kOptionResolveEntities, size % 2);
    reader.ParseString(text.c_str());
    return 0;
}
