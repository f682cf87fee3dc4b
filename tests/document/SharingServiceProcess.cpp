// The sharing service stand-in as a child process, stopped with the object.
#include "tests/document/SharingServiceProcess.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace kvtest {

SharingServiceProcess::SharingServiceProcess(const std::string& scenario, Options options)
{
    std::vector<std::string> arguments = {OW_UPLOAD_PYTHON, OW_SHARING_SERVICE, "--dir", m_dir.Path().string(),
                                          "--scenario", scenario};
    if (options.stallPdf)
        arguments.push_back("--stall-pdf");
    if (options.implicitTls)
        arguments.push_back("--implicit");
    m_process = std::make_unique<ServerProcess>(OW_UPLOAD_PYTHON, std::move(arguments), "sharing test service");
    const std::string& line = m_process->FirstLine();
    if (std::sscanf(line.c_str(), "PORTS %d %d", &m_httpsPort, &m_ftpPort) != 2)
        throw std::runtime_error("unexpected first line from the sharing test service: " + line);
}

std::vector<SharingServiceProcess::Request> SharingServiceProcess::Requests() const
{
    std::vector<Request> requests;
    std::ifstream log(m_dir / "requests.log");
    std::string line;
    while (std::getline(log, line)) {
        const std::size_t tab = line.find('\t');
        requests.push_back({line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1)});
    }
    return requests;
}

std::vector<std::string> SharingServiceProcess::FtpFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FtpFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> SharingServiceProcess::FtpFile(const std::string& name) const
{
    std::ifstream file(FtpFolder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace kvtest
