// Code generation of calls, construction, casts and the global functions that are actions.
#include "tools/as2c/As2CodeGenerator.h"

#include "tools/as2c/As2Actions.h"

#include <cmath>
#include <string_view>

namespace kvtools {
namespace {

enum class GlobalKind { Simple, Unary, AllArguments, Url, Goto, GetProperty, SetProperty, Duplicate, StartDrag };

struct GlobalFunction {
    std::string_view name;
    int minArgs;
    int maxArgs;
    GlobalKind kind;
    uint8_t code;
    bool givesValue;
};

// Global functions of the language that compile to actions rather than calls.
constexpr GlobalFunction kGlobalFunctions[] = {
    {"trace", 1, 1, GlobalKind::Unary, As2Op::Trace, false},
    {"getTimer", 0, 0, GlobalKind::Simple, As2Op::GetTime, true},
    {"play", 0, 0, GlobalKind::Simple, As2Op::Play, false},
    {"stop", 0, 0, GlobalKind::Simple, As2Op::Stop, false},
    {"nextFrame", 0, 0, GlobalKind::Simple, As2Op::NextFrame, false},
    {"prevFrame", 0, 0, GlobalKind::Simple, As2Op::PreviousFrame, false},
    {"stopAllSounds", 0, 0, GlobalKind::Simple, As2Op::StopSounds, false},
    {"toggleHighQuality", 0, 0, GlobalKind::Simple, As2Op::ToggleQuality, false},
    {"stopDrag", 0, 0, GlobalKind::Simple, As2Op::EndDrag, false},
    {"eval", 1, 1, GlobalKind::Unary, As2Op::GetVariable, true},
    {"int", 1, 1, GlobalKind::Unary, As2Op::ToInteger, true},
    {"random", 1, 1, GlobalKind::Unary, As2Op::RandomNumber, true},
    {"chr", 1, 1, GlobalKind::Unary, As2Op::AsciiToChar, true},
    {"ord", 1, 1, GlobalKind::Unary, As2Op::CharToAscii, true},
    {"length", 1, 1, GlobalKind::Unary, As2Op::StringLength, true},
    {"targetPath", 1, 1, GlobalKind::Unary, As2Op::TargetPath, true},
    {"removeMovieClip", 1, 1, GlobalKind::Unary, As2Op::RemoveSprite, false},
    {"call", 1, 1, GlobalKind::Unary, As2Op::Call, false},
    {"substring", 3, 3, GlobalKind::AllArguments, As2Op::StringExtract, true},
    {"set", 2, 2, GlobalKind::AllArguments, As2Op::SetVariable, false},
    {"duplicateMovieClip", 3, 3, GlobalKind::Duplicate, As2Op::CloneSprite, false},
    {"getProperty", 2, 2, GlobalKind::GetProperty, As2Op::GetProperty, true},
    {"setProperty", 3, 3, GlobalKind::SetProperty, As2Op::SetProperty, false},
    {"startDrag", 1, 6, GlobalKind::StartDrag, As2Op::StartDrag, false},
    {"gotoAndPlay", 1, 2, GlobalKind::Goto, 1, false},
    {"gotoAndStop", 1, 2, GlobalKind::Goto, 0, false},
    {"fscommand", 1, 2, GlobalKind::Url, 0, false},
    {"getURL", 1, 3, GlobalKind::Url, 0, false},
    {"loadMovie", 2, 3, GlobalKind::Url, 0, false},
    {"loadMovieNum", 2, 3, GlobalKind::Url, 0, false},
    {"unloadMovie", 1, 1, GlobalKind::Url, 0, false},
    {"unloadMovieNum", 1, 1, GlobalKind::Url, 0, false},
    {"loadVariables", 2, 3, GlobalKind::Url, 0, false},
    {"loadVariablesNum", 2, 3, GlobalKind::Url, 0, false},
};

std::vector<uint8_t> TwoTexts(const std::string& first, const std::string& second)
{
    std::vector<uint8_t> payload;
    for (const std::string* text : {&first, &second}) {
        for (char c : *text) {
            if (c == '\0')
                break;
            payload.push_back(static_cast<uint8_t>(c));
        }
        payload.push_back(0);
    }
    return payload;
}

bool IsWholeNumber(const As2Expr& expr)
{
    return expr.kind == As2ExprKind::Number && std::isfinite(expr.number) && expr.number == std::trunc(expr.number);
}

} // namespace

void As2CodeGenerator::PushArguments(const std::vector<As2ExprPtr>& args)
{
    // The first argument ends on top of the stack.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        GenerateExpr(**it);
    m_list->Push(As2PushValue::Integer(static_cast<int32_t>(args.size())));
}

void As2CodeGenerator::GenerateCall(const As2Expr& expr, bool keep)
{
    const As2Expr& callee = *expr.a;
    m_list->SetPosition(expr.position);
    if (callee.kind == As2ExprKind::Identifier) {
        const std::string& name = callee.text;
        Binding binding = Resolve(name, callee.position);
        if (binding.kind == Binding::Kind::Variable && GenerateGlobalFunction(expr, keep))
            return;
        if (binding.kind == Binding::Kind::Class && binding.owner->decl && expr.list.size() == 1 && m_swfVersion >= 7) {
            GenerateCast(*binding.owner, *expr.list.front(), keep);
            return;
        }
        PushArguments(expr.list);
        m_list->SetPosition(expr.position);
        switch (binding.kind) {
        case Binding::Kind::Register:
            m_list->Push(As2PushValue::Register(binding.reg));
            m_list->Push(As2PushValue::Undefined());
            m_list->Action(As2Op::CallMethod);
            break;
        case Binding::Kind::Local:
        case Binding::Kind::Variable:
            m_list->PushString(name);
            m_list->Action(As2Op::CallFunction);
            break;
        case Binding::Kind::ThisMember:
            GenerateThis(callee.position);
            m_list->PushString(name);
            m_list->Action(As2Op::CallMethod);
            break;
        case Binding::Kind::StaticMember:
            GenerateClassRef(*binding.owner);
            m_list->PushString(name);
            m_list->Action(As2Op::CallMethod);
            break;
        case Binding::Kind::Class:
            GenerateClassRef(*binding.owner);
            m_list->Push(As2PushValue::Undefined());
            m_list->Action(As2Op::CallMethod);
            break;
        }
    } else if (callee.kind == As2ExprKind::Super) {
        PushArguments(expr.list);
        GenerateSuper(callee.position);
        m_list->Push(As2PushValue::Undefined());
        m_list->Action(As2Op::CallMethod);
    } else if (callee.kind == As2ExprKind::Member) {
        if (const As2ClassInfo* info = ClassOfChain(callee); info && info->decl && expr.list.size() == 1 &&
                                                              m_swfVersion >= 7) {
            GenerateCast(*info, *expr.list.front(), keep);
            return;
        }
        PushArguments(expr.list);
        GenerateExpr(*callee.a);
        m_list->PushString(callee.text);
        m_list->Action(As2Op::CallMethod);
    } else if (callee.kind == As2ExprKind::Index) {
        PushArguments(expr.list);
        GenerateExpr(*callee.a);
        GenerateExpr(*callee.b);
        m_list->Action(As2Op::CallMethod);
    } else {
        PushArguments(expr.list);
        GenerateExpr(callee);
        m_list->Push(As2PushValue::Undefined());
        m_list->Action(As2Op::CallMethod);
    }
    if (!keep)
        m_list->Action(As2Op::Pop);
}

void As2CodeGenerator::GenerateNew(const As2Expr& expr)
{
    const As2Expr& callee = *expr.a;
    PushArguments(expr.list);
    m_list->SetPosition(expr.position);
    if (callee.kind == As2ExprKind::Identifier) {
        Binding binding = Resolve(callee.text, callee.position);
        switch (binding.kind) {
        case Binding::Kind::Register:
            m_list->Push(As2PushValue::Register(binding.reg));
            m_list->Push(As2PushValue::Undefined());
            m_list->Action(As2Op::NewMethod);
            return;
        case Binding::Kind::ThisMember:
            GenerateThis(callee.position);
            m_list->PushString(callee.text);
            m_list->Action(As2Op::NewMethod);
            return;
        case Binding::Kind::StaticMember:
            GenerateClassRef(*binding.owner);
            m_list->PushString(callee.text);
            m_list->Action(As2Op::NewMethod);
            return;
        case Binding::Kind::Class:
            if (!binding.owner->packageName.empty()) {
                GenerateDottedPath(binding.owner->packageName);
                m_list->PushString(binding.owner->shortName);
                m_list->Action(As2Op::NewMethod);
                return;
            }
            m_list->PushString(binding.owner->fullName);
            m_list->Action(As2Op::NewObject);
            return;
        case Binding::Kind::Local:
        case Binding::Kind::Variable:
            m_list->PushString(callee.text);
            m_list->Action(As2Op::NewObject);
            return;
        }
    }
    if (callee.kind == As2ExprKind::Member) {
        const As2ClassInfo* info = ClassOfChain(callee); // new a.b.C(): the class a.b.C
        if (info && !info->packageName.empty())
            GenerateDottedPath(info->packageName);
        else
            GenerateExpr(*callee.a);
        m_list->PushString(callee.text);
    } else if (callee.kind == As2ExprKind::Index) {
        GenerateExpr(*callee.a);
        GenerateExpr(*callee.b);
    } else {
        GenerateExpr(callee);
        m_list->Push(As2PushValue::Undefined());
    }
    m_list->Action(As2Op::NewMethod);
}

bool As2CodeGenerator::GenerateGlobalFunction(const As2Expr& call, bool keep)
{
    const std::string& name = call.a->text;
    for (FunctionState* state = m_state; state; state = state->parent) {
        if (state->topLevelNames.count(name))
            return false; // the script defines its own function of that name
    }
    const GlobalFunction* found = nullptr;
    for (const GlobalFunction& function : kGlobalFunctions) {
        if (function.name == name) {
            found = &function;
            break;
        }
    }
    if (!found)
        return false;
    int count = static_cast<int>(call.list.size());
    if (count < found->minArgs || count > found->maxArgs) {
        std::string expected = std::to_string(found->minArgs);
        if (found->maxArgs != found->minArgs)
            expected += " to " + std::to_string(found->maxArgs);
        Fail(call.a->position, name + " takes " + expected + " argument" + (found->maxArgs == 1 ? "" : "s") + ", not " +
                                std::to_string(count));
    }
    const std::vector<As2ExprPtr>& args = call.list;
    switch (found->kind) {
    case GlobalKind::Simple:
        m_list->Action(found->code);
        break;
    case GlobalKind::Unary:
        GenerateExpr(*args[0]);
        m_list->SetPosition(call.position);
        m_list->Action(found->code);
        break;
    case GlobalKind::AllArguments:
        for (const As2ExprPtr& arg : args)
            GenerateExpr(*arg);
        m_list->Action(found->code);
        break;
    case GlobalKind::Duplicate:
        GenerateExpr(*args[0]);
        GenerateExpr(*args[1]);
        GenerateExpr(*args[2]);
        m_list->Push(As2PushValue::Integer(16384)); // timeline depths start there
        m_list->Action(As2Op::Add2);
        m_list->Action(found->code);
        break;
    case GlobalKind::GetProperty:
    case GlobalKind::SetProperty:
        GeneratePropertyAction(call, found->kind == GlobalKind::SetProperty);
        break;
    case GlobalKind::StartDrag:
        GenerateStartDrag(call);
        break;
    case GlobalKind::Goto:
        GenerateFrameGoto(call, found->code != 0);
        break;
    case GlobalKind::Url:
        GenerateUrlAction(call, name);
        break;
    }
    if (found->givesValue && !keep)
        m_list->Action(As2Op::Pop);
    else if (!found->givesValue && keep)
        m_list->Push(As2PushValue::Undefined());
    return true;
}

void As2CodeGenerator::GeneratePropertyAction(const As2Expr& call, bool set)
{
    const As2Expr& property = *call.list[1];
    int index = -1;
    if (property.kind == As2ExprKind::Identifier || property.kind == As2ExprKind::String)
        index = As2PropertyIndex(property.text);
    if (index < 0)
        Fail(property.position, "unknown movie clip property; expected a name such as _x or _alpha");
    GenerateExpr(*call.list[0]);
    m_list->Push(As2PushValue::Integer(index));
    if (set)
        GenerateExpr(*call.list[2]);
    m_list->SetPosition(call.position);
    m_list->Action(set ? As2Op::SetProperty : As2Op::GetProperty);
}

void As2CodeGenerator::GenerateStartDrag(const As2Expr& call)
{
    size_t count = call.list.size();
    if (count != 1 && count != 2 && count != 6)
        Fail(call.position, "startDrag takes 1, 2 or 6 arguments");
    if (count == 6) {
        for (size_t i = 2; i < 6; ++i)
            GenerateExpr(*call.list[i]);
        m_list->Push(As2PushValue::Integer(1));
    } else {
        m_list->Push(As2PushValue::Integer(0));
    }
    if (count >= 2)
        GenerateExpr(*call.list[1]);
    else
        m_list->Push(As2PushValue::Boolean(false));
    GenerateExpr(*call.list[0]);
    m_list->SetPosition(call.position);
    m_list->Action(As2Op::StartDrag);
}

void As2CodeGenerator::GenerateFrameGoto(const As2Expr& call, bool play)
{
    const As2Expr& frame = *call.list.back(); // a scene, when given, comes first and is not used
    if (IsWholeNumber(frame) && frame.number >= 1 && frame.number <= 65536) {
        uint16_t index = static_cast<uint16_t>(frame.number - 1);
        m_list->Record(As2Op::GotoFrame, {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>(index >> 8)});
        if (play)
            m_list->Action(As2Op::Play);
        return;
    }
    if (frame.kind == As2ExprKind::String) {
        std::vector<uint8_t> label = TwoTexts(frame.text, "");
        label.pop_back(); // one text only
        m_list->Record(As2Op::GoToLabel, std::move(label));
        if (play)
            m_list->Action(As2Op::Play);
        return;
    }
    GenerateExpr(frame);
    m_list->Record(As2Op::GotoFrame2, {static_cast<uint8_t>(play ? 1 : 0)});
}

void As2CodeGenerator::PushLevelTarget(const As2Expr& level)
{
    if (IsWholeNumber(level) && level.number >= 0 && level.number < 2147483648.0) {
        m_list->PushString("_level" + std::to_string(static_cast<long>(level.number)));
        return;
    }
    m_list->PushString("_level");
    GenerateExpr(level);
    m_list->Action(As2Op::StringAdd);
}

void As2CodeGenerator::GenerateUrlAction(const As2Expr& call, const std::string& name)
{
    const std::vector<As2ExprPtr>& args = call.list;
    auto isText = [&](size_t i) { return i >= args.size() || args[i]->kind == As2ExprKind::String; };
    auto text = [&](size_t i) { return i < args.size() ? args[i]->text : std::string(); };
    auto method = [&](size_t i) -> uint8_t {
        if (i >= args.size())
            return 0;
        const As2Expr& value = *args[i];
        if (value.kind != As2ExprKind::String)
            Fail(value.position, "the method must be \"GET\" or \"POST\"");
        if (value.text == "GET" || value.text == "get")
            return 1;
        if (value.text == "POST" || value.text == "post")
            return 2;
        Fail(value.position, "the method must be \"GET\" or \"POST\"");
    };
    auto getUrl2 = [&](uint8_t flags) {
        m_list->SetPosition(call.position);
        m_list->Record(As2Op::GetURL2, {flags});
    };

    if (name == "fscommand") {
        if (isText(0) && isText(1)) {
            m_list->Record(As2Op::GetURL, TwoTexts("FSCommand:" + text(0), text(1)));
            return;
        }
        m_list->PushString("FSCommand:");
        GenerateExpr(*args[0]);
        m_list->Action(As2Op::StringAdd);
        if (args.size() > 1)
            GenerateExpr(*args[1]);
        else
            m_list->PushString("");
        getUrl2(0);
    } else if (name == "getURL") {
        uint8_t flags = method(2);
        if (isText(0) && isText(1) && flags == 0) {
            m_list->Record(As2Op::GetURL, TwoTexts(text(0), text(1)));
            return;
        }
        GenerateExpr(*args[0]);
        if (args.size() > 1)
            GenerateExpr(*args[1]);
        else
            m_list->PushString("");
        getUrl2(flags);
    } else if (name == "loadMovie" || name == "loadVariables") {
        GenerateExpr(*args[0]);
        GenerateExpr(*args[1]);
        getUrl2(static_cast<uint8_t>((name == "loadMovie" ? 0x40 : 0xC0) | method(2)));
    } else if (name == "loadMovieNum" || name == "loadVariablesNum") {
        GenerateExpr(*args[0]);
        PushLevelTarget(*args[1]);
        getUrl2(static_cast<uint8_t>((name == "loadMovieNum" ? 0x00 : 0x80) | method(2)));
    } else if (name == "unloadMovie") {
        m_list->PushString("");
        GenerateExpr(*args[0]);
        getUrl2(0x40);
    } else if (name == "unloadMovieNum") {
        m_list->PushString("");
        PushLevelTarget(*args[0]);
        getUrl2(0);
    }
}

} // namespace kvtools
