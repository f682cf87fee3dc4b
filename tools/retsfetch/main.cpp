// retsfetch: logs in to a RETS server, prints one listing's fields, optionally saves its photos.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "listing/rets/DmqlQuery.h"
#include "listing/rets/RetsSession.h"

namespace kvtools {
namespace {

constexpr const char* kUsage =
    "usage: retsfetch LOGIN_URL USER PASSWORD LISTING_ID AGENT_ID [--photos DIR]\n"
    "       retsfetch LOGIN_URL USER LISTING_ID AGENT_ID [--photos DIR]   (password in RETS_PASSWORD)\n"
    "Prints the first matching record as NAME=VALUE lines sorted by name (\\n, \\r and \\\\ escaped)\n"
    "and, with --photos, writes the listing's photos as DIR/1.jpg, DIR/2.jpg, ...\n";

struct Arguments {
    std::string loginUrl;
    std::string user;
    std::string password;
    std::string listingId;
    std::string agentId;
    std::optional<std::filesystem::path> photoFolder;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Arguments ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--photos") {
            if (i + 1 >= argc)
                throw UsageError("--photos needs a folder");
            arguments.photoFolder = argv[++i];
        } else if (argument.starts_with("--")) {
            throw UsageError("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() == 4) {
        const char* password = std::getenv("RETS_PASSWORD");
        if (!password || !*password)
            throw UsageError("no PASSWORD given and RETS_PASSWORD is not set");
        positional.insert(positional.begin() + 2, password);
    }
    if (positional.size() != 5)
        throw UsageError("expected LOGIN_URL USER PASSWORD LISTING_ID AGENT_ID");
    arguments.loginUrl = positional[0];
    arguments.user = positional[1];
    arguments.password = positional[2];
    arguments.listingId = positional[3];
    arguments.agentId = positional[4];
    return arguments;
}

// One value per line: line breaks and backslashes are escaped.
std::string Escaped(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string Extension(const std::string& contentType)
{
    if (contentType == "image/png")
        return ".png";
    if (contentType == "image/gif")
        return ".gif";
    return ".jpg";
}

// Writes through a temporary name, so the folder never holds a half-written photo.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data)
{
    std::filesystem::path partial = path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    std::filesystem::rename(partial, path);
}

int SavePhotos(kvrets::RetsSession& session, const std::string& listingId, const std::filesystem::path& folder)
{
    kvrets::GetObjectRequest request("Property", "Photo");
    request.AddAllObjects(listingId);
    kvrets::GetObjectResponse response = session.GetObject(request);
    std::filesystem::create_directories(folder);
    int count = 0;
    while (const kvrets::ObjectDescriptor* object = response.GetNextObject()) {
        ++count;
        WriteFile(folder / (std::to_string(count) + Extension(object->GetContentType())), object->GetData());
    }
    return count;
}

int Run(int argc, char** argv)
{
    Arguments arguments;
    try {
        arguments = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::cerr << "retsfetch: " << error.what() << "\n" << kUsage;
        return 1;
    }

    try {
        kvrets::SearchRequest search("Property", "RES",
                                     kvrets::FormatQuery("(ListingID=%s),(AgentID=%s)",
                                                         {arguments.listingId, arguments.agentId}));
        search.SetStandardNames(true);

        kvrets::RetsSession session(arguments.loginUrl);
        if (!session.Login(arguments.user, arguments.password)) {
            std::cerr << "retsfetch: the server refused the login: check the user name and password\n";
            return 1;
        }
        kvrets::SearchResultSet result = session.Search(search);
        if (!result.HasNext()) {
            session.Logout();
            std::cerr << "retsfetch: no listing has ListingID " << arguments.listingId << " and AgentID "
                      << arguments.agentId << "\n";
            return 1;
        }
        std::map<std::string, std::string> fields;
        for (const std::string& column : result.GetColumns())
            fields.emplace(column, result.GetString(column));
        for (const auto& [name, value] : fields)
            std::cout << name << "=" << Escaped(value) << "\n";
        std::cout.flush();

        if (arguments.photoFolder) {
            const int count = SavePhotos(session, result.GetString("ListingID"), *arguments.photoFolder);
            std::cerr << "retsfetch: wrote " << count << " photo(s) to " << arguments.photoFolder->string() << "\n";
        }
        session.Logout();
        return 0;
    } catch (const kvrets::RetsException& error) {
        std::cerr << "retsfetch: " << error.GetFullReport() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "retsfetch: " << error.what() << "\n";
    }
    return 1;
}

} // namespace
} // namespace kvtools

int main(int argc, char** argv)
{
    return kvtools::Run(argc, argv);
}
