// Drives parsing, class loading and code generation, and turns failures into messages.
#include "tools/as2c/As2Compiler.h"

#include "tools/as2c/As2ClassLoader.h"
#include "tools/as2c/As2CodeGenerator.h"
#include "tools/as2c/As2Parser.h"
#include "tools/as2c/As2SourceReader.h"

#include <filesystem>
#include <new>

namespace kvtools {
namespace {

std::vector<As2ClassBlock> GenerateUsedClasses(As2ClassLoader& loader, As2CodeGenerator& generator)
{
    std::vector<std::pair<const As2ClassInfo*, std::vector<uint8_t>>> generated;
    while (const As2ClassInfo* info = loader.NextToGenerate())
        generated.emplace_back(info, generator.GenerateClass(*info));
    std::vector<As2ClassBlock> blocks;
    for (const As2ClassInfo* info : loader.UsedClassesInInitOrder()) {
        for (auto& [done, bytes] : generated) {
            if (done != info)
                continue;
            const As2ClassInfo* super = info->superClass;
            blocks.push_back({info->fullName, std::move(bytes), super && super->NeedsCode() ? super->fullName : ""});
        }
    }
    return blocks;
}

template <typename Work>
bool Guarded(As2SourceFiles& files, std::string& error, Work work)
{
    try {
        work();
        return true;
    } catch (const As2CompileError& failure) {
        error = failure.Format(files);
    } catch (const std::bad_alloc&) {
        error = "as2c: error: out of memory";
    }
    return false;
}

} // namespace

As2Compiler::As2Compiler(As2CompileOptions options) : m_options(std::move(options))
{
}

bool As2Compiler::CompileFile(const std::string& path, As2CompiledScript& out, std::string& error) const
{
    std::string text;
    if (!As2ReadSourceFile(path, text, error)) {
        error = "as2c: error: " + error;
        return false;
    }
    return CompileSource(path, text, out, error);
}

bool As2Compiler::CompileSource(const std::string& name, const std::string& source, As2CompiledScript& out,
                                std::string& error) const
{
    As2SourceFiles files;
    return Guarded(files, error, [&]() {
        if (source.size() > kAs2MaxSourceBytes)
            throw As2CompileError("\"" + name + "\" is larger than 16 MB");
        uint32_t index = files.Add(name, source);
        std::vector<std::string> classPath = m_options.classPath;
        std::string folder = std::filesystem::path(name).parent_path().string();
        classPath.push_back(folder.empty() ? "." : folder);
        As2ClassLoader loader(files, classPath);
        loader.SetMainFile(name);
        As2CodeGenerator generator(loader, m_options.swfVersion);

        As2Parser parser(files, index, classPath);
        std::unique_ptr<As2File> file = parser.ParseFile();
        As2CompiledScript result;
        if (file->classDecl) {
            const As2ClassInfo* mainClass = loader.AddParsedClass(std::move(file));
            if (!mainClass->NeedsCode() || !mainClass->FindStaticMember("main"))
                throw As2CompileError(mainClass->decl->position, "the main class '" + mainClass->fullName +
                                                                     "' needs a static function main");
            result.frameActions = generator.GenerateMainCall(*mainClass);
        } else {
            result.frameActions = generator.GenerateScript(*file);
        }
        result.classes = GenerateUsedClasses(loader, generator);
        out = std::move(result);
    });
}

bool As2Compiler::CompileClasses(const std::vector<std::string>& classNames, std::vector<As2ClassBlock>& out,
                                 std::string& error) const
{
    As2SourceFiles files;
    return Guarded(files, error, [&]() {
        As2ClassLoader loader(files, m_options.classPath);
        As2CodeGenerator generator(loader, m_options.swfVersion);
        for (const std::string& name : classNames) {
            const As2ClassInfo* info = loader.Find(name, As2Position{});
            if (!info || !info->NeedsCode())
                throw As2CompileError("no class '" + name + "' on the class path");
            loader.MarkUsed(info);
        }
        out = GenerateUsedClasses(loader, generator);
    });
}

} // namespace kvtools
