// Code generation of a class's init action: package objects, constructor, prototype chain,
// members, accessors, interfaces and the hidden prototype members.
#include "tools/as2c/As2CodeGenerator.h"

#include "tools/as2c/As2Actions.h"

#include <algorithm>

namespace kvtools {
namespace {

// Registers the class block keeps while it runs: the constructor and its prototype.
constexpr uint8_t kClassRegister = 1;
constexpr uint8_t kPrototypeRegister = 2;

} // namespace

std::vector<uint8_t> As2CodeGenerator::GenerateClass(const As2ClassInfo& info)
{
    if (m_swfVersion < 6)
        throw As2CompileError(info.decl->position, "classes need SWF version 6 or later");
    BeginBlock(&info, info.file);
    FunctionState top;
    top.inClass = true;
    top.isStatic = true; // static initial values see the class's statics only
    m_state = &top;
    m_loader.UseImports(*info.file);
    const As2ClassDecl& decl = *info.decl;
    m_list->SetPosition(decl.position);

    GeneratePackageObjects(info);
    // Defined once: a second init action for the same class leaves the first one in place.
    int end = m_list->NewLabel();
    GenerateDottedPath("_global." + info.fullName);
    m_list->Branch(As2Op::If, end);

    GenerateDottedPath(info.packageName.empty() ? "_global" : "_global." + info.packageName);
    m_list->PushString(info.shortName);
    const As2Function* constructor = nullptr;
    for (const auto& method : decl.methods) {
        if (method->isConstructor)
            constructor = method.get();
    }
    As2Function implicitConstructor;
    implicitConstructor.position = decl.position;
    implicitConstructor.isConstructor = true;
    if (!constructor)
        constructor = &implicitConstructor;
    GenerateFunction(*constructor, "", true, decl.isInterface ? nullptr : &info);
    m_list->SetPosition(decl.position);
    m_list->Record(As2Op::StoreRegister, {kClassRegister});
    m_list->Action(As2Op::SetMember);

    if (!decl.isInterface) {
        if (info.superClass) {
            m_list->SetPosition(decl.extendsPosition);
            if (m_swfVersion >= 7) {
                m_list->Push(As2PushValue::Register(kClassRegister));
                GenerateClassRef(*info.superClass);
                m_list->Action(As2Op::Extends);
            } else {
                // Before Extends existed, the prototype was an instance of the superclass.
                m_list->Push(As2PushValue::Register(kClassRegister));
                m_list->PushString("prototype");
                m_list->Push(As2PushValue::Integer(0));
                if (info.superClass->packageName.empty()) {
                    m_list->PushString(info.superClass->fullName);
                    m_list->Action(As2Op::NewObject);
                } else {
                    GenerateDottedPath(info.superClass->packageName);
                    m_list->PushString(info.superClass->shortName);
                    m_list->Action(As2Op::NewMethod);
                }
                m_list->Action(As2Op::SetMember);
            }
        }
        m_list->SetPosition(decl.position);
        m_list->Push(As2PushValue::Register(kClassRegister));
        m_list->PushString("prototype");
        m_list->Action(As2Op::GetMember);
        m_list->Record(As2Op::StoreRegister, {kPrototypeRegister});
        m_list->Action(As2Op::Pop);

        GenerateMembers(info);
        GenerateClassInterfaces(info);

        // Members of the prototype are hidden from for-in.
        m_list->SetPosition(decl.position);
        m_list->Push(As2PushValue::Integer(1));
        m_list->Push(As2PushValue::Null());
        m_list->Push(As2PushValue::Register(kPrototypeRegister));
        m_list->Push(As2PushValue::Integer(3));
        m_list->PushString("ASSetPropFlags");
        m_list->Action(As2Op::CallFunction);
        m_list->Action(As2Op::Pop);
    }
    m_list->Label(end);
    return FinishBlock();
}

void As2CodeGenerator::GeneratePackageObjects(const As2ClassInfo& info)
{
    if (info.packageName.empty())
        return;
    std::string path = "_global";
    size_t start = 0;
    while (start <= info.packageName.size()) {
        size_t dot = info.packageName.find('.', start);
        if (dot == std::string::npos)
            dot = info.packageName.size();
        std::string name = info.packageName.substr(start, dot - start);
        int exists = m_list->NewLabel();
        GenerateDottedPath(path + "." + name);
        m_list->Branch(As2Op::If, exists);
        GenerateDottedPath(path);
        m_list->PushString(name);
        m_list->Push(As2PushValue::Integer(0));
        m_list->PushString("Object");
        m_list->Action(As2Op::NewObject);
        m_list->Action(As2Op::SetMember);
        m_list->Label(exists);
        path += "." + name;
        start = dot + 1;
    }
}

void As2CodeGenerator::GenerateMembers(const As2ClassInfo& info)
{
    const As2ClassDecl& decl = *info.decl;
    for (const auto& method : decl.methods) {
        if (method->isConstructor || method->methodKind != As2MethodKind::Plain)
            continue;
        m_list->SetPosition(method->position);
        m_list->Push(As2PushValue::Register(method->isStatic ? kClassRegister : kPrototypeRegister));
        m_list->PushString(method->name);
        GenerateFunction(*method, "", true);
        m_list->Action(As2Op::SetMember);
    }
    GenerateAccessors(info, false);
    GenerateAccessors(info, true);
    // Constant initial values of instance variables live on the prototype; other initial values
    // are computed by the constructor for each instance.
    for (const As2MemberVar& var : decl.vars) {
        if (var.isStatic || !var.init || !IsLiteral(*var.init))
            continue;
        m_list->SetPosition(var.position);
        m_list->Push(As2PushValue::Register(kPrototypeRegister));
        m_list->PushString(var.name);
        GenerateExpr(*var.init);
        m_list->Action(As2Op::SetMember);
    }
    for (const As2MemberVar& var : decl.vars) {
        if (!var.isStatic || !var.init)
            continue;
        m_list->SetPosition(var.position);
        m_list->Push(As2PushValue::Register(kClassRegister));
        m_list->PushString(var.name);
        GenerateExpr(*var.init);
        m_list->Action(As2Op::SetMember);
    }
}

void As2CodeGenerator::GenerateAccessors(const As2ClassInfo& info, bool isStatic)
{
    const As2ClassDecl& decl = *info.decl;
    std::vector<std::string> names;
    for (const auto& method : decl.methods) {
        if (method->methodKind != As2MethodKind::Plain && method->isStatic == isStatic &&
            std::find(names.begin(), names.end(), method->name) == names.end())
            names.push_back(method->name);
    }
    uint8_t holder = isStatic ? kClassRegister : kPrototypeRegister;
    auto emptyFunction = [&]() {
        As2FunctionRecord record;
        record.isV2 = UsesV2();
        record.registerCount = 1;
        record.flags = As2FunctionFlag::SuppressThis | As2FunctionFlag::SuppressArguments | As2FunctionFlag::SuppressSuper;
        int end = m_list->NewLabel();
        m_list->Function(std::move(record), end);
        m_list->Label(end);
    };
    for (const std::string& name : names) {
        const As2Function* getter = nullptr;
        const As2Function* setter = nullptr;
        for (const auto& method : decl.methods) {
            if (method->name != name || method->isStatic != isStatic)
                continue;
            if (method->methodKind == As2MethodKind::Getter)
                getter = method.get();
            else if (method->methodKind == As2MethodKind::Setter)
                setter = method.get();
        }
        // The accessors are ordinary methods __get__name and __set__name, joined by addProperty.
        for (const As2Function* accessor : {getter, setter}) {
            if (!accessor)
                continue;
            m_list->SetPosition(accessor->position);
            m_list->Push(As2PushValue::Register(holder));
            m_list->PushString((accessor == getter ? "__get__" : "__set__") + name);
            GenerateFunction(*accessor, "", true);
            m_list->Action(As2Op::SetMember);
        }
        for (const As2Function* accessor : {setter, getter}) {
            if (accessor) {
                m_list->Push(As2PushValue::Register(holder));
                m_list->PushString((accessor == getter ? "__get__" : "__set__") + name);
                m_list->Action(As2Op::GetMember);
            } else {
                emptyFunction();
            }
        }
        m_list->PushString(name);
        m_list->Push(As2PushValue::Integer(3));
        m_list->Push(As2PushValue::Register(holder));
        m_list->PushString("addProperty");
        m_list->Action(As2Op::CallMethod);
        m_list->Action(As2Op::Pop);
    }
}

void As2CodeGenerator::GenerateClassInterfaces(const As2ClassInfo& info)
{
    std::vector<const As2ClassInfo*> interfaces = info.AllInterfaces();
    if (interfaces.empty() || m_swfVersion < 7)
        return;
    m_list->SetPosition(info.decl->position);
    for (const As2ClassInfo* item : interfaces) {
        UseClass(item);
        GenerateClassRef(*item);
    }
    m_list->Push(As2PushValue::Integer(static_cast<int32_t>(interfaces.size())));
    m_list->Push(As2PushValue::Register(kClassRegister));
    m_list->Action(As2Op::ImplementsOp);
}

} // namespace kvtools
