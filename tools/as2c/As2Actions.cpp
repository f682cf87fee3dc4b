// Names of the single-byte actions, as inline bytecode blocks write them.
#include "tools/as2c/As2Actions.h"

#include <iterator>

namespace kvtools {
namespace {

struct SimpleAction {
    std::string_view name;
    uint8_t code;
};

constexpr SimpleAction kSimpleActions[] = {
    {"End", As2Op::End}, {"NextFrame", As2Op::NextFrame}, {"PreviousFrame", As2Op::PreviousFrame},
    {"PrevFrame", As2Op::PreviousFrame}, {"Play", As2Op::Play}, {"Stop", As2Op::Stop},
    {"ToggleQuality", As2Op::ToggleQuality}, {"StopSounds", As2Op::StopSounds}, {"Add", As2Op::Add},
    {"Subtract", As2Op::Subtract}, {"Multiply", As2Op::Multiply}, {"Divide", As2Op::Divide},
    {"Equals", As2Op::Equals}, {"Less", As2Op::Less}, {"And", As2Op::And}, {"Or", As2Op::Or},
    {"Not", As2Op::Not}, {"StringEquals", As2Op::StringEquals}, {"StringLength", As2Op::StringLength},
    {"StringExtract", As2Op::StringExtract}, {"Pop", As2Op::Pop}, {"ToInteger", As2Op::ToInteger},
    {"GetVariable", As2Op::GetVariable}, {"SetVariable", As2Op::SetVariable}, {"SetTarget2", As2Op::SetTarget2},
    {"StringAdd", As2Op::StringAdd}, {"GetProperty", As2Op::GetProperty}, {"SetProperty", As2Op::SetProperty},
    {"CloneSprite", As2Op::CloneSprite}, {"RemoveSprite", As2Op::RemoveSprite}, {"Trace", As2Op::Trace},
    {"StartDrag", As2Op::StartDrag}, {"EndDrag", As2Op::EndDrag}, {"StringLess", As2Op::StringLess},
    {"Throw", As2Op::Throw}, {"CastOp", As2Op::CastOp}, {"ImplementsOp", As2Op::ImplementsOp},
    {"RandomNumber", As2Op::RandomNumber}, {"CharToAscii", As2Op::CharToAscii}, {"AsciiToChar", As2Op::AsciiToChar},
    {"GetTime", As2Op::GetTime}, {"Delete", As2Op::Delete}, {"Delete2", As2Op::Delete2},
    {"DefineLocal", As2Op::DefineLocal}, {"CallFunction", As2Op::CallFunction}, {"Return", As2Op::Return},
    {"Modulo", As2Op::Modulo}, {"NewObject", As2Op::NewObject}, {"DefineLocal2", As2Op::DefineLocal2},
    {"InitArray", As2Op::InitArray}, {"InitObject", As2Op::InitObject}, {"TypeOf", As2Op::TypeOf},
    {"TargetPath", As2Op::TargetPath}, {"Enumerate", As2Op::Enumerate}, {"Add2", As2Op::Add2},
    {"Less2", As2Op::Less2}, {"Equals2", As2Op::Equals2}, {"ToNumber", As2Op::ToNumber},
    {"ToString", As2Op::ToString}, {"PushDuplicate", As2Op::PushDuplicate}, {"StackSwap", As2Op::StackSwap},
    {"GetMember", As2Op::GetMember}, {"SetMember", As2Op::SetMember}, {"Increment", As2Op::Increment},
    {"Decrement", As2Op::Decrement}, {"CallMethod", As2Op::CallMethod}, {"NewMethod", As2Op::NewMethod},
    {"InstanceOf", As2Op::InstanceOf}, {"Enumerate2", As2Op::Enumerate2}, {"BitAnd", As2Op::BitAnd},
    {"BitOr", As2Op::BitOr}, {"BitXor", As2Op::BitXor}, {"BitLShift", As2Op::BitLShift},
    {"BitRShift", As2Op::BitRShift}, {"BitURShift", As2Op::BitURShift}, {"StrictEquals", As2Op::StrictEquals},
    {"Greater", As2Op::Greater}, {"StringGreater", As2Op::StringGreater}, {"Extends", As2Op::Extends},
};

constexpr std::string_view kPropertyNames[] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible", "_width", "_height",
    "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url", "_highquality", "_focusrect",
    "_soundbuftime", "_quality", "_xmouse", "_ymouse"};

} // namespace

int As2PropertyIndex(std::string_view name)
{
    for (size_t i = 0; i < std::size(kPropertyNames); ++i) {
        if (kPropertyNames[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

int As2FindSimpleAction(std::string_view name)
{
    for (const SimpleAction& action : kSimpleActions) {
        if (action.name == name)
            return action.code;
    }
    return -1;
}

} // namespace kvtools
