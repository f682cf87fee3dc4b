// Building, constant-pool selection and layout of an action block.
#include "tools/as2c/As2ActionList.h"

#include "tools/as2c/As2Actions.h"

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_map>

namespace kvtools {
namespace {

constexpr size_t kMaxRecordPayload = 0xFFFF;

size_t CStringSize(const std::string& text)
{
    size_t length = text.find('\0');
    return (length == std::string::npos ? text.size() : length) + 1;
}

// The text up to its first zero and the terminator: the format cannot carry a zero inside.
void WriteCString(KVArchive& ar, const std::string& text)
{
    ar.WriteCString(text.c_str());
}

std::vector<uint8_t> TakeBytes(KVMemoryFile& file)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    bytes.resize(got);
    return bytes;
}

std::string PoolKey(const std::string& text)
{
    size_t length = text.find('\0');
    return length == std::string::npos ? text : text.substr(0, length);
}

} // namespace

As2PushValue As2PushValue::String(std::string text)
{
    As2PushValue value;
    value.kind = Kind::String;
    value.text = std::move(text);
    return value;
}

As2PushValue As2PushValue::Number(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && number >= -2147483648.0 &&
        number <= 2147483647.0 && !(number == 0 && std::signbit(number)))
        return Integer(static_cast<int32_t>(number));
    As2PushValue value;
    value.kind = Kind::Double;
    value.number = number;
    return value;
}

As2PushValue As2PushValue::Integer(int32_t integer)
{
    As2PushValue value;
    value.kind = Kind::Integer;
    value.integer = integer;
    return value;
}

As2PushValue As2PushValue::Boolean(bool boolean)
{
    As2PushValue value;
    value.kind = Kind::Boolean;
    value.boolean = boolean;
    return value;
}

As2PushValue As2PushValue::Null()
{
    As2PushValue value;
    value.kind = Kind::Null;
    return value;
}

As2PushValue As2PushValue::Undefined()
{
    return As2PushValue();
}

As2PushValue As2PushValue::Register(uint8_t reg)
{
    As2PushValue value;
    value.kind = Kind::Register;
    value.reg = reg;
    return value;
}

As2ActionList::Op& As2ActionList::Add(Kind kind, uint8_t code)
{
    Op op;
    op.kind = kind;
    op.code = code;
    op.position = m_position;
    m_ops.push_back(std::move(op));
    return m_ops.back();
}

void As2ActionList::Action(uint8_t code)
{
    Add(Kind::Action, code);
}

void As2ActionList::Record(uint8_t code, std::vector<uint8_t> payload)
{
    if (payload.size() > kMaxRecordPayload)
        throw As2CompileError(m_position, "text too long for one action (over 65535 bytes)");
    Add(Kind::Record, code).payload = std::move(payload);
}

void As2ActionList::Push(As2PushValue value)
{
    // Consecutive pushes share one record; a label between them keeps them apart.
    if (m_ops.empty() || m_ops.back().kind != Kind::Push)
        Add(Kind::Push, As2Op::Push);
    m_ops.back().values.push_back(std::move(value));
}

void As2ActionList::Branch(uint8_t code, int label)
{
    Add(Kind::Branch, code).label = label;
}

void As2ActionList::Label(int label)
{
    Add(Kind::Label, 0).label = label;
}

size_t As2ActionList::Function(As2FunctionRecord record, int endLabel)
{
    Op& op = Add(Kind::Function, record.isV2 ? As2Op::DefineFunction2 : As2Op::DefineFunction);
    op.function = std::move(record);
    op.label = endLabel;
    return m_ops.size() - 1;
}

void As2ActionList::SetRegisterCount(size_t function, uint8_t count)
{
    m_ops.at(function).function.registerCount = count;
}

void As2ActionList::With(int endLabel)
{
    Add(Kind::With, As2Op::With).label = endLabel;
}

void As2ActionList::Try(bool hasCatch, bool hasFinally, const std::string& catchName, int catchRegister,
                        int catchLabel, int finallyLabel, int endLabel)
{
    Op& op = Add(Kind::Try, As2Op::Try);
    op.tryFlags = static_cast<uint8_t>((hasCatch ? 1 : 0) | (hasFinally ? 2 : 0) | (catchRegister >= 0 ? 4 : 0));
    op.catchName = catchName;
    op.catchRegister = static_cast<uint8_t>(catchRegister >= 0 ? catchRegister : 0);
    op.catchLabel = catchLabel;
    op.finallyLabel = finallyLabel;
    op.label = endLabel;
}

bool As2ActionList::EndsWith(uint8_t code) const
{
    return !m_ops.empty() && m_ops.back().kind == Kind::Action && m_ops.back().code == code;
}

struct As2ActionList::Layout {
    std::unordered_map<std::string, size_t> pool;
    std::vector<std::string> poolStrings;

    size_t EntrySize(const As2PushValue& value) const
    {
        switch (value.kind) {
        case As2PushValue::Kind::String: {
            auto found = pool.find(PoolKey(value.text));
            if (found != pool.end())
                return found->second < 256 ? 2 : 3;
            return 1 + CStringSize(value.text);
        }
        case As2PushValue::Kind::Integer:
            return 5;
        case As2PushValue::Kind::Double:
            return 9;
        case As2PushValue::Kind::Boolean:
        case As2PushValue::Kind::Register:
            return 2;
        case As2PushValue::Kind::Null:
        case As2PushValue::Kind::Undefined:
            return 1;
        }
        return 1;
    }

    void WriteEntry(KVArchive& ar, const As2PushValue& value) const
    {
        switch (value.kind) {
        case As2PushValue::Kind::String: {
            auto found = pool.find(PoolKey(value.text));
            if (found == pool.end()) {
                ar.WriteByte(0);
                WriteCString(ar, value.text);
            } else if (found->second < 256) {
                ar.WriteByte(8);
                ar.WriteByte(static_cast<uint8_t>(found->second));
            } else {
                ar.WriteByte(9);
                ar.WriteWord(static_cast<uint16_t>(found->second));
            }
            break;
        }
        case As2PushValue::Kind::Integer:
            ar.WriteByte(7);
            ar.WriteDWord(static_cast<uint32_t>(value.integer));
            break;
        case As2PushValue::Kind::Double:
            ar.WriteByte(6);
            ar.WriteDouble(value.number); // the high half first, as action records keep doubles
            break;
        case As2PushValue::Kind::Boolean:
            ar.WriteByte(5);
            ar.WriteByte(value.boolean ? 1 : 0);
            break;
        case As2PushValue::Kind::Null:
            ar.WriteByte(2);
            break;
        case As2PushValue::Kind::Undefined:
            ar.WriteByte(3);
            break;
        case As2PushValue::Kind::Register:
            ar.WriteByte(4);
            ar.WriteByte(value.reg);
            break;
        }
    }

    // Splits a push into records whose payloads fit the 16-bit length.
    std::vector<std::pair<size_t, size_t>> PushRecords(const std::vector<As2PushValue>& values,
                                                       const As2Position& position) const
    {
        std::vector<std::pair<size_t, size_t>> records; // first value, count
        size_t first = 0;
        size_t bytes = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            size_t size = EntrySize(values[i]);
            if (size > kMaxRecordPayload)
                throw As2CompileError(position, "string too long to push (over 65535 bytes)");
            if (bytes + size > kMaxRecordPayload) {
                records.emplace_back(first, i - first);
                first = i;
                bytes = 0;
            }
            bytes += size;
        }
        if (first < values.size())
            records.emplace_back(first, values.size() - first);
        return records;
    }
};

std::vector<uint8_t> As2ActionList::Assemble(bool useConstantPool) const
{
    // A jump to the record right after it does nothing.
    std::vector<bool> skip(m_ops.size(), false);
    for (size_t i = 0; i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        if (op.kind != Kind::Branch || op.code != As2Op::Jump)
            continue;
        for (size_t j = i + 1; j < m_ops.size() && m_ops[j].kind == Kind::Label; ++j) {
            if (m_ops[j].label == op.label) {
                skip[i] = true;
                break;
            }
        }
    }

    Layout layout;
    if (useConstantPool) {
        // The most used strings get the short indexes; ties keep the order of first use.
        std::unordered_map<std::string, std::pair<size_t, size_t>> counts; // uses, first use
        std::vector<std::string> order;
        for (const Op& op : m_ops) {
            for (const As2PushValue& value : op.values) {
                if (value.kind != As2PushValue::Kind::String)
                    continue;
                std::string key = PoolKey(value.text);
                auto [it, inserted] = counts.try_emplace(key, 0, order.size());
                if (inserted)
                    order.push_back(key);
                ++it->second.first;
            }
        }
        std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
            return counts[a].first > counts[b].first;
        });
        size_t poolBytes = 2;
        for (const std::string& text : order) {
            if (layout.poolStrings.size() == 0xFFFF || poolBytes + text.size() + 1 > kMaxRecordPayload)
                break; // what does not fit is pushed inline
            poolBytes += text.size() + 1;
            layout.pool.emplace(text, layout.poolStrings.size());
            layout.poolStrings.push_back(text);
        }
    }

    // Sizes and label positions.
    std::vector<size_t> labels(static_cast<size_t>(m_labelCount), std::numeric_limits<size_t>::max());
    std::vector<size_t> starts(m_ops.size());
    std::vector<size_t> sizes(m_ops.size());
    size_t position = 0;
    for (size_t i = 0; i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        size_t size = 0;
        if (skip[i]) {
            starts[i] = position;
            sizes[i] = 0;
            continue;
        }
        switch (op.kind) {
        case Kind::Action:
            // Codes from 0x80 carry a length, empty here (Call).
            size = op.code >= 0x80 ? 3 : 1;
            break;
        case Kind::Record:
            size = 3 + op.payload.size();
            break;
        case Kind::Push:
            for (auto [first, count] : layout.PushRecords(op.values, op.position)) {
                size += 3;
                for (size_t v = first; v < first + count; ++v)
                    size += layout.EntrySize(op.values[v]);
            }
            break;
        case Kind::Branch:
        case Kind::With:
            size = 5;
            break;
        case Kind::Label:
            labels[static_cast<size_t>(op.label)] = position;
            break;
        case Kind::Function: {
            size_t header = CStringSize(op.function.name) + 2 + 2;
            if (op.function.isV2)
                header += 3;
            for (const auto& [reg, name] : op.function.params)
                header += (op.function.isV2 ? 1 : 0) + CStringSize(name);
            if (header > kMaxRecordPayload)
                throw As2CompileError(op.position, "function header too long");
            size = 3 + header;
            break;
        }
        case Kind::Try:
            size = 3 + 7 + ((op.tryFlags & 4) ? 1 : CStringSize(op.catchName));
            break;
        }
        starts[i] = position;
        sizes[i] = size;
        position += size;
    }

    auto labelAt = [&](int label) { return labels[static_cast<size_t>(label)]; };
    auto span = [&](size_t from, size_t to, const Op& op, const char* what) {
        if (to < from || to - from > 0xFFFF)
            throw As2CompileError(op.position, std::string(what) + " is larger than 65535 bytes; split it into functions");
        return static_cast<uint16_t>(to - from);
    };

    // The records go through the archive's action framing, which measures each payload itself;
    // the layout above still decides every size, as jump offsets need them before the bytes exist.
    KVMemoryFile file(0x1000);
    try {
        KVArchive ar(&file, KVArchive::modeSWF | KVArchive::modeStore, false, 4096);
        size_t poolSize = 0;
        if (!layout.poolStrings.empty()) {
            ar.BeginAction(As2Op::ConstantPool);
            ar.WriteWord(static_cast<uint16_t>(layout.poolStrings.size()));
            for (const std::string& text : layout.poolStrings)
                WriteCString(ar, text);
            ar.EndAction();
            poolSize = static_cast<size_t>(ar.Flush());
        }
        for (size_t i = 0; i < m_ops.size(); ++i) {
            const Op& op = m_ops[i];
            size_t end = starts[i] + sizes[i];
            if (skip[i])
                continue;
            switch (op.kind) {
            case Kind::Action:
                ar.BeginAction(op.code);
                ar.EndAction();
                break;
            case Kind::Record:
                ar.BeginAction(op.code);
                if (!op.payload.empty())
                    ar.Write(op.payload.data(), op.payload.size());
                ar.EndAction();
                break;
            case Kind::Push:
                for (auto [first, count] : layout.PushRecords(op.values, op.position)) {
                    ar.BeginAction(As2Op::Push);
                    for (size_t v = first; v < first + count; ++v)
                        layout.WriteEntry(ar, op.values[v]);
                    ar.EndAction();
                }
                break;
            case Kind::Branch: {
                long offset = static_cast<long>(labelAt(op.label)) - static_cast<long>(end);
                if (offset < -32768 || offset > 32767)
                    throw As2CompileError(op.position, "jump over more than 32767 bytes; split the code into functions");
                ar.BeginAction(op.code);
                ar.WriteWord(static_cast<uint16_t>(static_cast<int16_t>(offset)));
                ar.EndAction();
                break;
            }
            case Kind::Label:
                break;
            case Kind::With:
                ar.BeginAction(op.code);
                ar.WriteWord(span(end, labelAt(op.label), op, "with block"));
                ar.EndAction();
                break;
            case Kind::Function: {
                // The record holds the header only; the body follows as records of its own.
                const As2FunctionRecord& record = op.function;
                ar.BeginAction(op.code);
                WriteCString(ar, record.name);
                ar.WriteWord(static_cast<uint16_t>(record.params.size()));
                if (record.isV2) {
                    ar.WriteByte(record.registerCount);
                    ar.WriteWord(record.flags);
                }
                for (const auto& [reg, name] : record.params) {
                    if (record.isV2)
                        ar.WriteByte(reg);
                    WriteCString(ar, name);
                }
                ar.WriteWord(span(end, labelAt(op.label), op, "function body"));
                ar.EndAction();
                break;
            }
            case Kind::Try: {
                ar.BeginAction(op.code);
                ar.WriteByte(op.tryFlags);
                ar.WriteWord(span(end, labelAt(op.catchLabel), op, "try block"));
                ar.WriteWord(span(labelAt(op.catchLabel), labelAt(op.finallyLabel), op, "catch block"));
                ar.WriteWord(span(labelAt(op.finallyLabel), labelAt(op.label), op, "finally block"));
                if (op.tryFlags & 4)
                    ar.WriteByte(op.catchRegister);
                else
                    WriteCString(ar, op.catchName);
                ar.EndAction();
                break;
            }
            }
            // Jump offsets were worked out from the layout: a record of another size would
            // send them astray.
            if (static_cast<size_t>(ar.Flush()) != poolSize + end)
                throw As2CompileError(op.position, "internal error: an action record is not the size laid out for it");
        }
        ar.BeginAction(As2Op::End);
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        if (dynamic_cast<KVMemoryException*>(e))
            throw std::bad_alloc();
        throw As2CompileError("cannot write the action records");
    }
    return TakeBytes(file);
}

} // namespace kvtools
