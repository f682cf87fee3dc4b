// Finds classes on the class path, parses them, links superclasses and interfaces, and keeps the
// set of classes a movie uses in the order their init actions must run.
#pragma once

#include "tools/as2c/As2Ast.h"
#include "tools/as2c/As2BuiltinClasses.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvtools {

struct As2ClassInfo {
    std::string fullName;
    std::string packageName; // empty for a class outside packages
    std::string shortName;
    const As2File* file = nullptr;          // user classes: the parsed file
    const As2ClassDecl* decl = nullptr;     // user classes
    const As2BuiltinClass* builtin = nullptr;
    const As2ClassInfo* superClass = nullptr;
    std::vector<const As2ClassInfo*> interfaces; // as declared
    std::set<std::string> instanceMembers;  // own members only
    std::set<std::string> staticMembers;
    bool loading = false;
    bool used = false;

    bool IsInterface() const { return decl && decl->isInterface; }
    bool NeedsCode() const { return decl && !decl->isIntrinsic; }
    // The class, this one or an ancestor, that declares the member; null when none does.
    const As2ClassInfo* FindInstanceMember(const std::string& name) const;
    const As2ClassInfo* FindStaticMember(const std::string& name) const;
    // Every interface this class implements, with the interfaces those extend.
    std::vector<const As2ClassInfo*> AllInterfaces() const;
};

class As2ClassLoader {
public:
    As2ClassLoader(As2SourceFiles& files, std::vector<std::string> classPath);
    ~As2ClassLoader();

    // The class of that full name from the class path or the player's built-ins; null when there
    // is none. Throws As2CompileError for a class file that is broken or inconsistent.
    const As2ClassInfo* Find(const std::string& fullName, const As2Position& usedAt);

    // Registers the class of a file parsed elsewhere (a main script that holds a class).
    const As2ClassInfo* AddParsedClass(std::unique_ptr<As2File> file);

    // A class name as written in `file`, whose classes live in `package`: its imports first,
    // then the package, then wildcard imports, then classes outside packages. Null when unknown.
    const As2ClassInfo* Resolve(const std::string& name, const As2File& file, const std::string& package,
                                const As2Position& usedAt);

    // Every single-class import of the file must name a class; each becomes used.
    void UseImports(const As2File& file);

    // Marks a class, its superclasses and interfaces as part of the movie.
    void MarkUsed(const As2ClassInfo* info);

    // The next used class whose code has not been asked for yet, or null.
    const As2ClassInfo* NextToGenerate();

    // Used classes with code, each after its superclass and interfaces.
    std::vector<const As2ClassInfo*> UsedClassesInInitOrder() const;

    const std::vector<std::string>& ClassPath() const { return m_classPath; }

    // The main script, never loaded as a class file.
    void SetMainFile(std::string path) { m_mainFile = std::move(path); }

private:
    std::unique_ptr<As2ClassInfo> LoadFile(const std::string& fullName, const std::string& path,
                                           const As2Position& usedAt);
    std::unique_ptr<As2ClassInfo> MakeInfo(const As2File& file);
    void Link(As2ClassInfo& info);
    void CheckInterfaceMethods(const As2ClassInfo& info);

    As2SourceFiles& m_files;
    std::vector<std::string> m_classPath;
    std::string m_mainFile;
    std::map<std::string, std::unique_ptr<As2ClassInfo>> m_classes; // null: known to be missing
    std::vector<std::unique_ptr<As2File>> m_parsedFiles;
    std::vector<const As2ClassInfo*> m_usedOrder;
    size_t m_generated = 0;
};

} // namespace kvtools
