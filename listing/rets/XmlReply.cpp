// A RETS XML reply read with expat into a flat list of elements, in UTF-8 whatever the server sent.
#include "listing/rets/XmlReply.h"

#include <expat.h>

#include <algorithm>
#include <memory>

#include "listing/rets/Charset.h"
#include "listing/rets/HeaderList.h"
#include "listing/rets/RetsException.h"

namespace kvrets {
namespace {

// RETS replies are a few levels deep; the limit keeps a hostile reply from building a deep tree.
constexpr int kMaxDepth = 64;

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

struct ParseState {
    XML_Parser parser = nullptr;
    std::vector<XmlElement>* elements = nullptr;
    std::vector<std::size_t> open;  // indices of the elements not yet closed
    std::string refusal;            // why the reply was stopped, when it was stopped by us
};

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ParseState*>(user);
    if (static_cast<int>(state->open.size()) >= kMaxDepth) {
        state->refusal = "The reply nests its elements too deeply.";
        XML_StopParser(state->parser, XML_FALSE);
        return;
    }
    XmlElement element;
    element.depth = static_cast<int>(state->open.size());
    element.name = name;
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
        element.attributes.emplace_back(attributes[i], attributes[i + 1]);
    state->open.push_back(state->elements->size());
    state->elements->push_back(std::move(element));
}

void XMLCALL OnEnd(void* user, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(user);
    if (!state->open.empty())
        state->open.pop_back();
}

void XMLCALL OnText(void* user, const XML_Char* text, int length)
{
    auto* state = static_cast<ParseState*>(user);
    if (!state->open.empty() && length > 0)
        (*state->elements)[state->open.back()].text.append(text, static_cast<std::size_t>(length));
}

// Entity declarations are how entity-expansion attacks begin; no RETS reply needs one.
void XMLCALL OnEntityDeclaration(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(user);
    state->refusal = "The reply declares XML entities, which are not accepted.";
    XML_StopParser(state->parser, XML_FALSE);
}

int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    if (!IsWindows1252Name(name))
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte)
        info->map[byte] = static_cast<int>(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// True when the document starts with a byte-order mark or an XML declaration naming its encoding.
bool DeclaresOwnEncoding(std::string_view body)
{
    if (body.starts_with("\xEF\xBB\xBF") || body.starts_with("\xFE\xFF") || body.starts_with("\xFF\xFE"))
        return true;
    if (!body.starts_with("<?xml"))
        return false;
    const std::size_t end = body.find("?>");
    return end != std::string_view::npos && body.substr(0, end).find("encoding") != std::string_view::npos;
}

} // namespace

std::string XmlElement::Attribute(std::string_view attributeName, bool* found) const
{
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) {
            if (found)
                *found = true;
            return value;
        }
    }
    if (found)
        *found = false;
    return {};
}

XmlReply XmlReply::Parse(const std::string& body, const std::string& contentTypeCharset, const std::string& where)
{
    std::string fallback;
    if (!DeclaresOwnEncoding(body)) {
        if (!contentTypeCharset.empty())
            fallback = contentTypeCharset;
        else
            fallback = IsValidUtf8(body) ? "UTF-8" : "windows-1252";
    }

    Parser parser(XML_ParserCreate(fallback.empty() ? nullptr : fallback.c_str()));
    if (!parser)
        throw std::bad_alloc();

    XmlReply reply;
    ParseState state;
    state.parser = parser.get();
    state.elements = &reply.m_elements;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser.get(), &OnText);
    XML_SetEntityDeclHandler(parser.get(), &OnEntityDeclaration);
    XML_SetUnknownEncodingHandler(parser.get(), &OnUnknownEncoding, nullptr);

    // expat takes an int length; feed larger bodies in pieces.
    constexpr std::size_t kPiece = 1u << 20;
    std::size_t offset = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t piece = std::min(kPiece, body.size() - offset);
        const bool last = offset + piece == body.size();
        status = XML_Parse(parser.get(), body.data() + offset, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE);
        offset += piece;
    } while (status == XML_STATUS_OK && offset < body.size());

    if (!state.refusal.empty())
        throw RetsException(RetsException::Kind::Parse, where, state.refusal);
    if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(parser.get());
        throw RetsException(RetsException::Kind::Parse, where, "The server's reply is not well-formed XML.",
                            std::string(XML_ErrorString(code)) + " at line " +
                                std::to_string(XML_GetCurrentLineNumber(parser.get())));
    }
    if (reply.m_elements.empty())
        throw RetsException(RetsException::Kind::Parse, where, "The server's reply is empty.");
    return reply;
}

int XmlReply::Find(std::string_view name, int from) const
{
    if (from < 0 || from >= static_cast<int>(m_elements.size()))
        return -1;
    const auto start = static_cast<std::size_t>(from);
    const int scopeDepth = m_elements[start].depth;
    for (std::size_t i = start; i < m_elements.size(); ++i) {
        if (i > start && m_elements[i].depth <= scopeDepth)
            break;
        if (m_elements[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace kvrets
