// KVPresentationDefinition: SWF action records written through an archive in SWF mode.
#include "presentation/script/KVPresentationDefinition.h"

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"

namespace {

constexpr uint64_t kMaxFunctionBody = 0xFFFF;
constexpr uint64_t kMaxBranch = 0x7FFF;
constexpr size_t kMaxPoolBytes = 0xFFFF;

} // namespace

KVPresentationDefinition::KVPresentationDefinition() = default;

KVPresentationDefinition::~KVPresentationDefinition()
{
    // The archive goes first: it flushes into the file.
    m_blockArchive.reset();
    m_blockFile.reset();
}

bool KVPresentationDefinition::Attach(KVArchive* archive, KVPresentation* presentation)
{
    m_archive = archive;
    m_presentation = presentation;
    return true;
}

void KVPresentationDefinition::BeginBlock(KVPresentation* presentation)
{
    m_blockArchive.reset();
    m_blockFile = std::make_unique<KVMemoryFile>(4096);
    m_blockArchive = std::make_unique<KVArchive>(m_blockFile.get(), KVArchive::modeStore | KVArchive::modeSWF);
    m_pool.clear();
    m_constants.clear();
    m_functions.clear();
    m_branches.clear();
    m_error.Empty();
    Attach(m_blockArchive.get(), presentation);
}

bool KVPresentationDefinition::EndBlock(std::vector<uint8_t>& bytes, KVString* error)
{
    bytes.clear();
    if (!m_blockArchive)
        return false;
    if (!m_functions.empty() || !m_branches.empty())
        Fail(u"a function or branch was left open");
    WriteAction(kActionEnd);
    m_blockArchive->Close();
    const auto length = static_cast<size_t>(m_blockFile->GetLength());
    uint8_t* block = m_blockFile->Detach();
    if (!HasError())
        bytes.assign(block, block + length);
    std::free(block);
    m_blockArchive.reset();
    m_blockFile.reset();
    m_archive = nullptr;
    if (error)
        *error = m_error;
    return !HasError();
}

uint32_t KVPresentationDefinition::AddConstant(const KVString& text)
{
    auto [it, added] = m_pool.try_emplace(std::u16string(text.View()), static_cast<uint32_t>(m_constants.size()));
    if (added)
        m_constants.push_back(text);
    return it->second;
}

bool KVPresentationDefinition::FindConstant(const KVString& text, uint32_t& index) const
{
    auto it = m_pool.find(std::u16string(text.View()));
    if (it == m_pool.end())
        return false;
    index = it->second;
    return true;
}

void KVPresentationDefinition::WriteConstantPool()
{
    std::vector<std::string> texts;
    size_t size = 2;
    for (const KVString& text : m_constants) {
        texts.push_back(text.ToUtf8());
        size += texts.back().size() + 1;
    }
    if (texts.size() > 0xFFFF || size > kMaxPoolBytes) {
        Fail(u"the constant pool is larger than a ConstantPool record can hold");
        return;
    }
    m_archive->BeginAction(kActionConstantPool);
    m_archive->WriteWord(static_cast<uint16_t>(texts.size()));
    for (const std::string& text : texts)
        m_archive->WriteCString(text.c_str());
    m_archive->EndAction();
}

void KVPresentationDefinition::BeginFunction(uint8_t registerCount, uint16_t flags)
{
    m_archive->BeginAction(kActionDefineFunction2);
    m_archive->WriteByte(0);   // no name
    m_archive->WriteWord(0);   // no parameters
    m_archive->WriteByte(registerCount);
    m_archive->WriteWord(flags);
    m_functions.push_back(m_archive->GetPosition());
    m_archive->WriteWord(0xFFFF);
    m_archive->EndAction();
}

void KVPresentationDefinition::EndFunction()
{
    if (m_functions.empty())
        return;
    uint64_t at = m_functions.back();
    m_functions.pop_back();
    PatchSize(at, kMaxFunctionBody, u"a function body is longer than 65535 bytes");
}

void KVPresentationDefinition::BeginIf()
{
    m_archive->BeginAction(kActionIf);
    m_branches.push_back(m_archive->GetPosition());
    m_archive->WriteWord(0);
    m_archive->EndAction();
}

void KVPresentationDefinition::EndIf()
{
    if (m_branches.empty())
        return;
    uint64_t at = m_branches.back();
    m_branches.pop_back();
    PatchSize(at, kMaxBranch, u"a guarded block is longer than 32767 bytes");
}

void KVPresentationDefinition::PatchSize(uint64_t at, uint64_t limit, const char16_t* message)
{
    uint64_t end = m_archive->GetPosition();
    uint64_t size = end - at - 2;
    if (size > limit) {
        // The field keeps its placeholder; the block is refused as a whole.
        Fail(message);
        return;
    }
    m_archive->Seek(static_cast<int64_t>(at), 0);
    m_archive->WriteWord(static_cast<uint16_t>(size));
    m_archive->Seek(static_cast<int64_t>(end), 0);
}

void KVPresentationDefinition::PushValues(bool begin, bool end, std::initializer_list<KVPushValue> values)
{
    PushValues(begin, end, std::span<const KVPushValue>(values.begin(), values.size()));
}

void KVPresentationDefinition::PushValues(bool begin, bool end, std::span<const KVPushValue> values)
{
    if (begin)
        m_archive->BeginAction(kActionPush);
    for (const KVPushValue& value : values)
        WriteValue(value);
    if (end)
        m_archive->EndAction();
}

void KVPresentationDefinition::PushConstant(const KVString& text, bool begin, bool end)
{
    PushValues(begin, end, {KVPushValue::Constant(text)});
}

void KVPresentationDefinition::SetRegisterMember(uint8_t registerIndex, const KVString& name, const KVPushValue& value)
{
    PushValues(true, true, {KVPushValue::Register(registerIndex), KVPushValue::Constant(name), value});
    WriteAction(kActionSetMember);
}

void KVPresentationDefinition::StoreRegister(uint8_t registerIndex, bool pop)
{
    m_archive->BeginAction(kActionStoreRegister);
    m_archive->WriteByte(registerIndex);
    m_archive->EndAction();
    if (pop)
        WriteAction(kActionPop);
}

void KVPresentationDefinition::ClearRegister(uint8_t registerIndex, KVPushValue::Kind kind)
{
    PushValues(true, true, {kind == KVPushValue::kNull ? KVPushValue::Null() : KVPushValue::Undefined()});
    StoreRegister(registerIndex, true);
}

void KVPresentationDefinition::WriteAction(uint8_t code)
{
    m_archive->WriteByte(code);
}

void KVPresentationDefinition::WriteValue(const KVPushValue& value)
{
    switch (value.kind) {
    case KVPushValue::kString:
        m_archive->WriteByte(KVPushValue::kString);
        m_archive->WriteCString(value.bytes.c_str());
        break;
    case KVPushValue::kFloat:
        m_archive->WriteByte(KVPushValue::kFloat);
        m_archive->WriteFloat(value.single);
        break;
    case KVPushValue::kNull:
    case KVPushValue::kUndefined:
        m_archive->WriteByte(value.kind);
        break;
    case KVPushValue::kRegister:
    case KVPushValue::kBoolean:
        m_archive->WriteByte(value.kind);
        m_archive->WriteByte(static_cast<uint8_t>(value.word));
        break;
    case KVPushValue::kDouble:
        m_archive->WriteByte(KVPushValue::kDouble);
        m_archive->WriteDouble(value.number);
        break;
    case KVPushValue::kInteger:
        m_archive->WriteByte(KVPushValue::kInteger);
        m_archive->WriteDWord(value.word);
        break;
    case KVPushValue::kConstant8:
    case KVPushValue::kConstant16: {
        uint32_t index = 0xFFFF;
        if (!FindConstant(value.text, index)) {
            KVString message(u"a pushed text was not collected: ");
            message += value.text;
            Fail(message);
        }
        if (index < 256) {
            m_archive->WriteByte(KVPushValue::kConstant8);
            m_archive->WriteByte(static_cast<uint8_t>(index));
        } else {
            m_archive->WriteByte(KVPushValue::kConstant16);
            m_archive->WriteWord(static_cast<uint16_t>(index));
        }
        break;
    }
    }
}

void KVPresentationDefinition::Fail(const char16_t* message)
{
    if (m_error.IsEmpty())
        m_error = message;
}
