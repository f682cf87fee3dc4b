// The open web player published beside a tour's HTML page: one folder of files that the page
// loads with one script element, so that browsers without a plug-in play the movie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/string/KVString.h"

// The folder's name beside the page and beside the program, and the script the page loads from it.
inline constexpr char kWebPlayerFolderName[] = "webplayer";
inline constexpr char kWebPlayerScriptName[] = "ruffle.js";
// The program's device faces as a movie of fonts, which the page hands the player.
inline constexpr char kWebPlayerFontsName[] = "devicefonts.swf";

// The player's files installed beside the program (empty when the program's folder is unknown).
std::filesystem::path InstalledWebPlayerFolder();

// Whether `source` holds a player to publish (its script at least).
bool HasWebPlayer(const std::filesystem::path& source);

// Copies the files of `source` into the player folder beside a page in `pageFolder`. The copy is
// made in a temporary folder there and then takes the player folder's place at once, so the page
// never sees half a player; other files of `pageFolder` stay as they are. A name in the way that
// is not a folder is left alone and the publish fails. False with a reason.
// `deviceFonts`, when not empty, goes into the folder as its fonts movie.
bool PublishWebPlayer(const std::filesystem::path& source, const std::filesystem::path& pageFolder, KVString& reason,
                      std::span<const uint8_t> deviceFonts = {});
