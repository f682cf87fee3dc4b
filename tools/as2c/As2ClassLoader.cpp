// Class lookup on the class path, linking of superclasses and interfaces, and init order.
#include "tools/as2c/As2ClassLoader.h"

#include "tools/as2c/As2Parser.h"
#include "tools/as2c/As2SourceReader.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kvtools {

const As2ClassInfo* As2ClassInfo::FindInstanceMember(const std::string& name) const
{
    for (const As2ClassInfo* info = this; info; info = info->superClass) {
        if (info->instanceMembers.count(name))
            return info;
        if (info->builtin && As2MemberListHas(info->builtin->members, name))
            return info;
    }
    return nullptr;
}

const As2ClassInfo* As2ClassInfo::FindStaticMember(const std::string& name) const
{
    for (const As2ClassInfo* info = this; info; info = info->superClass) {
        if (info->staticMembers.count(name))
            return info;
    }
    return nullptr;
}

std::vector<const As2ClassInfo*> As2ClassInfo::AllInterfaces() const
{
    std::vector<const As2ClassInfo*> all;
    std::function<void(const As2ClassInfo*)> add = [&](const As2ClassInfo* item) {
        if (std::find(all.begin(), all.end(), item) != all.end())
            return;
        all.push_back(item);
        for (const As2ClassInfo* parent : item->interfaces)
            add(parent);
    };
    for (const As2ClassInfo* item : interfaces)
        add(item);
    return all;
}

As2ClassLoader::As2ClassLoader(As2SourceFiles& files, std::vector<std::string> classPath)
    : m_files(files), m_classPath(std::move(classPath))
{
}

As2ClassLoader::~As2ClassLoader() = default;

const As2ClassInfo* As2ClassLoader::Find(const std::string& fullName, const As2Position& usedAt)
{
    auto known = m_classes.find(fullName);
    if (known != m_classes.end()) {
        if (known->second && known->second->loading)
            throw As2CompileError(usedAt, "class '" + fullName + "' extends or implements itself");
        return known->second.get();
    }

    namespace fs = std::filesystem;
    std::string relative = fullName;
    std::replace(relative.begin(), relative.end(), '.', '/');
    relative += ".as";
    std::error_code error;
    for (const std::string& dir : m_classPath) {
        fs::path candidate = fs::path(dir) / relative;
        if (!fs::is_regular_file(candidate, error))
            continue;
        if (!m_mainFile.empty() && fs::equivalent(candidate, m_mainFile, error))
            continue; // the main script is not a class file, even when its name says so
        std::unique_ptr<As2ClassInfo> info = LoadFile(fullName, candidate.string(), usedAt);
        if (!info)
            continue; // a script for #include, not a class
        As2ClassInfo* raw = info.get();
        m_classes[fullName] = std::move(info);
        Link(*raw);
        return raw;
    }

    if (fullName.find('.') == std::string::npos) {
        if (const As2BuiltinClass* builtin = As2FindBuiltinClass(fullName)) {
            auto info = std::make_unique<As2ClassInfo>();
            info->fullName = fullName;
            info->shortName = fullName;
            info->builtin = builtin;
            As2ClassInfo* raw = info.get();
            m_classes[fullName] = std::move(info);
            if (!builtin->superName.empty())
                raw->superClass = Find(std::string(builtin->superName), usedAt);
            return raw;
        }
    }
    m_classes[fullName] = nullptr;
    return nullptr;
}

std::unique_ptr<As2ClassInfo> As2ClassLoader::LoadFile(const std::string& fullName, const std::string& path,
                                                       const As2Position& usedAt)
{
    std::string text;
    std::string error;
    if (!As2ReadSourceFile(path, text, error))
        throw As2CompileError(usedAt, error);
    uint32_t fileIndex = m_files.Add(path, std::move(text));
    As2Parser parser(m_files, fileIndex, m_classPath);
    m_parsedFiles.push_back(parser.ParseFile());
    const As2File& file = *m_parsedFiles.back();
    if (!file.classDecl)
        return nullptr;
    const As2ClassDecl& decl = *file.classDecl;
    if (decl.fullName != fullName)
        throw As2CompileError(decl.position, "the class in \"" + path + "\" must be named '" + fullName + "', not '" +
                                                 decl.fullName + "'");

    return MakeInfo(file);
}

std::unique_ptr<As2ClassInfo> As2ClassLoader::MakeInfo(const As2File& file)
{
    const As2ClassDecl& decl = *file.classDecl;
    const std::string& fullName = decl.fullName;
    auto info = std::make_unique<As2ClassInfo>();
    info->fullName = fullName;
    size_t dot = fullName.rfind('.');
    info->packageName = dot == std::string::npos ? "" : fullName.substr(0, dot);
    info->shortName = fullName.substr(dot == std::string::npos ? 0 : dot + 1);
    info->file = &file;
    info->decl = &decl;
    info->loading = true;

    for (const As2MemberVar& var : decl.vars) {
        std::set<std::string>& members = var.isStatic ? info->staticMembers : info->instanceMembers;
        if (!members.insert(var.name).second)
            throw As2CompileError(var.position, "'" + var.name + "' is declared twice in class '" + fullName + "'");
    }
    std::set<std::string> methodNames;
    for (const auto& method : decl.methods) {
        if (method->isConstructor) {
            if (!methodNames.insert("#constructor").second)
                throw As2CompileError(method->position, "class '" + fullName + "' has two constructors");
            continue;
        }
        std::string key = method->name;
        if (method->methodKind == As2MethodKind::Getter)
            key = "get " + key;
        else if (method->methodKind == As2MethodKind::Setter)
            key = "set " + key;
        if (!methodNames.insert((method->isStatic ? "static " : "") + key).second)
            throw As2CompileError(method->position, "'" + method->name + "' is declared twice in class '" + fullName + "'");
        std::set<std::string>& members = method->isStatic ? info->staticMembers : info->instanceMembers;
        bool isAccessor = method->methodKind != As2MethodKind::Plain;
        if (!members.insert(method->name).second && !isAccessor)
            throw As2CompileError(method->position, "'" + method->name + "' is declared twice in class '" + fullName + "'");
    }
    return info;
}

void As2ClassLoader::Link(As2ClassInfo& info)
{
    const As2ClassDecl& decl = *info.decl;
    if (!decl.extendsName.empty()) {
        const As2ClassInfo* super = Resolve(decl.extendsName, *info.file, info.packageName, decl.extendsPosition);
        if (!super)
            throw As2CompileError(decl.extendsPosition, "unknown class '" + decl.extendsName + "'");
        if (super->IsInterface())
            throw As2CompileError(decl.extendsPosition, "a class cannot extend the interface '" + super->fullName + "'");
        info.superClass = super;
    }
    for (const auto& [name, position] : decl.implementsNames) {
        const As2ClassInfo* item = Resolve(name, *info.file, info.packageName, position);
        if (!item)
            throw As2CompileError(position, "unknown interface '" + name + "'");
        if (!item->IsInterface())
            throw As2CompileError(position, "'" + item->fullName + "' is not an interface");
        info.interfaces.push_back(item);
    }
    info.loading = false;
    if (!decl.isInterface && !decl.isIntrinsic)
        CheckInterfaceMethods(info);
}

void As2ClassLoader::CheckInterfaceMethods(const As2ClassInfo& info)
{
    for (const As2ClassInfo* item : info.AllInterfaces()) {
        for (const auto& method : item->decl->methods) {
            const As2ClassInfo* owner = method->isStatic ? info.FindStaticMember(method->name)
                                                         : info.FindInstanceMember(method->name);
            if (!owner)
                throw As2CompileError(info.decl->position, "class '" + info.fullName + "' does not define '" +
                                                               method->name + "' of interface '" + item->fullName + "'");
        }
    }
}

const As2ClassInfo* As2ClassLoader::AddParsedClass(std::unique_ptr<As2File> file)
{
    const As2ClassDecl& decl = *file->classDecl;
    auto known = m_classes.find(decl.fullName);
    if (known != m_classes.end() && known->second)
        throw As2CompileError(decl.position, "class '" + decl.fullName + "' is defined twice");
    m_parsedFiles.push_back(std::move(file));
    std::unique_ptr<As2ClassInfo> info = MakeInfo(*m_parsedFiles.back());
    As2ClassInfo* raw = info.get();
    m_classes[decl.fullName] = std::move(info);
    Link(*raw);
    return raw;
}

const As2ClassInfo* As2ClassLoader::Resolve(const std::string& name, const As2File& file, const std::string& package,
                                            const As2Position& usedAt)
{
    if (name.find('.') != std::string::npos)
        return Find(name, usedAt);
    for (const As2Import& import : file.imports) {
        if (import.wildcard)
            continue;
        size_t dot = import.name.rfind('.');
        std::string last = dot == std::string::npos ? import.name : import.name.substr(dot + 1);
        if (last == name)
            return Find(import.name, usedAt);
    }
    if (!package.empty()) {
        if (const As2ClassInfo* info = Find(package + "." + name, usedAt))
            return info;
    }
    for (const As2Import& import : file.imports) {
        if (!import.wildcard)
            continue;
        if (const As2ClassInfo* info = Find(import.name + "." + name, usedAt))
            return info;
    }
    return Find(name, usedAt);
}

void As2ClassLoader::UseImports(const As2File& file)
{
    for (const As2Import& import : file.imports) {
        if (import.wildcard)
            continue;
        const As2ClassInfo* info = Find(import.name, import.position);
        if (!info)
            throw As2CompileError(import.position, "unknown class '" + import.name + "'");
        MarkUsed(info);
    }
}

void As2ClassLoader::MarkUsed(const As2ClassInfo* info)
{
    if (!info || info->used)
        return;
    m_classes[info->fullName]->used = true; // the loader owns every info; callers hold const views
    if (info->NeedsCode())
        m_usedOrder.push_back(info);
    MarkUsed(info->superClass);
    for (const As2ClassInfo* item : info->interfaces)
        MarkUsed(item);
}

const As2ClassInfo* As2ClassLoader::NextToGenerate()
{
    return m_generated < m_usedOrder.size() ? m_usedOrder[m_generated++] : nullptr;
}

std::vector<const As2ClassInfo*> As2ClassLoader::UsedClassesInInitOrder() const
{
    std::vector<const As2ClassInfo*> order;
    std::set<const As2ClassInfo*> placed;
    std::function<void(const As2ClassInfo*)> place = [&](const As2ClassInfo* info) {
        if (!info || !info->NeedsCode() || !placed.insert(info).second)
            return;
        place(info->superClass);
        for (const As2ClassInfo* item : info->interfaces)
            place(item);
        order.push_back(info);
    };
    for (const As2ClassInfo* info : m_usedOrder)
        place(info);
    return order;
}

} // namespace kvtools
