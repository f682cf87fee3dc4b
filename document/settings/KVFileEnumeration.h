// Finding files by extension in a folder and all the folders below it.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// Appends the files below `folder` whose extension (after the last ".") equals `extension`
// without regard to case, or every file with an extension when it is "*". Each folder is listed
// in name order with its sub-folders searched where they fall in it; links to folders are not
// followed, and folders that cannot be read are passed over.
void EnumerateFiles(const std::filesystem::path& folder, std::string_view extension,
                    std::vector<std::filesystem::path>& files);
