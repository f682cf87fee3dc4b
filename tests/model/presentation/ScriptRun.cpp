// Running assembled script in the interpreter of script/, and the movie the peer player runs.
#include "tests/model/presentation/ScriptRun.h"

#include <fstream>
#include <memory>

#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "tests/model/presentation/StoredBytes.h"

namespace kvtest {
namespace {

class TraceHost : public KVActionHost {
public:
    void Trace(const KVString& text) override { lines.push_back(text.ToUtf8()); }
    void ReportScriptError(const KVString& message) override { lines.push_back("error: " + message.ToUtf8()); }
    std::vector<std::string> lines;
};

} // namespace

std::vector<std::string> RunActions(const Bytes& actions)
{
    TraceHost host;
    {
        KVActionRuntime runtime(&host, 8);
        KVActionRef root = runtime.NewObject();
        KVScopeRef scope = runtime.NewClipScope(root.get());
        runtime.BeginTick();
        auto code = std::make_shared<const KVActionCode>(actions.data(), static_cast<uint32_t>(actions.size()), 8);
        runtime.Execute(code, root.get(), scope.get());
        scope = nullptr;
        root = nullptr;
    }
    return host.lines;
}

Bytes MovieWithActions(const Bytes& actions)
{
    ByteWriter body;
    // RECT 0..8000 x 0..6000 twips: 15-bit fields.
    body.Rect(KVRect(0, 0, 8000, 6000));
    body.U16(12 << 8).U16(1);
    // DoAction (12) with a long header, ShowFrame (1), End (0).
    body.U16((12 << 6) | 0x3F).U32(static_cast<uint32_t>(actions.size())).Raw(actions);
    body.U16(1 << 6).U16(0);
    ByteWriter movie;
    movie.U8('F').U8('W').U8('S').U8(8).U32(static_cast<uint32_t>(body.Get().size() + 8)).Raw(body.Get());
    return movie.Get();
}

std::vector<std::string> ReadTraceFixture(const std::string& name)
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(OW_FIXTURES_DIR) + "/presentation/" + name + ".trace");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}


Bytes Assemble(const std::function<void(KVPresentationDefinition&)>& collect, const std::function<void(KVPresentationDefinition&)>& write, bool* ok, KVString* error)
{
    KVPresentationDefinition definition;
    definition.BeginBlock(nullptr);
    collect(definition);
    definition.WriteConstantPool();
    write(definition);
    Bytes bytes;
    const bool done = definition.EndBlock(bytes, error);
    if (ok)
        *ok = done;
    return bytes;
}

// Emits trace(path) for a dotted member path that starts at a register.
void TracePath(KVPresentationDefinition& d, uint8_t reg, const std::vector<KVPushValue>& keys)
{
    d.PushValues(true, true, {KVPushValue::Register(reg)});
    for (const KVPushValue& key : keys) {
        d.PushValues(true, true, {key});
        d.WriteAction(KVPresentationDefinition::kActionGetMember);
    }
    d.WriteAction(KVPresentationDefinition::kActionTrace);
}

std::vector<KVPushValue> Keys(std::initializer_list<const char16_t*> names)
{
    std::vector<KVPushValue> keys;
    for (const char16_t* name : names)
        keys.push_back(KVPushValue::Constant(KVString(name)));
    return keys;
}


Bytes SceneProgram(const std::function<void(KVPresentationDefinition&)>& collect, const std::function<void(KVPresentationDefinition&)>& body)
{
    return Assemble(
        [&](KVPresentationDefinition& d) {
            for (const char16_t* name : {u"_global", u"__KVPresentationPointAction", u"__KVTextFormat", u"Object",
                                         u"Array", u"mActionList"})
                d.AddConstant(KVString(name));
            collect(d);
        },
        [&](KVPresentationDefinition& d) {
            for (const char16_t* name : {u"__KVPresentationPointAction", u"__KVTextFormat"}) {
                d.PushConstant(KVString(u"_global"));
                d.WriteAction(KVPresentationDefinition::kActionGetVariable);
                d.PushConstant(KVString(name));
                d.BeginFunction(1, 0);
                d.EndFunction();
                d.WriteAction(KVPresentationDefinition::kActionSetMember);
            }
            d.BeginFunction(8, 0);
            d.PushValues(true, true, {KVPushValue::Double(0.0), KVPushValue::Constant(KVString(u"Object"))});
            d.WriteAction(KVPresentationDefinition::kActionNewObject);
            d.StoreRegister(5, true);
            d.PushValues(true, true,
                         {KVPushValue::Register(5), KVPushValue::Constant(KVString(u"mActionList")), KVPushValue::Double(0.0),
                          KVPushValue::Constant(KVString(u"Array"))});
            d.WriteAction(KVPresentationDefinition::kActionNewObject);
            d.WriteAction(KVPresentationDefinition::kActionSetMember);
            body(d);
            d.EndFunction();
            d.StoreRegister(1, true);
            d.PushValues(true, true, {KVPushValue::Integer(0), KVPushValue::Register(1), KVPushValue::Undefined()});
            d.WriteAction(KVPresentationDefinition::kActionCallMethod);
            d.WriteAction(KVPresentationDefinition::kActionPop);
        });
}

} // namespace kvtest
