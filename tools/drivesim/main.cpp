// drivesim: a simulated drive that answers Modbus RTU or Modbus TCP requests from a register
// map, with optional faults in its replies. Runs until interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DescribedDrive.h"
#include "DriveServer.h"
#include "WriteLog.h"
#include "platform/os/LineSettings.h"

namespace {

// Set only while Serve runs, so a signal before or after it does nothing.
drivesim::DriveServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server)
        g_server->RequestStop();
}

// Prints the reason and the usage to standard error; 2 is the exit status of a bad command line.
int Usage(const char* why) {
    std::fprintf(
        stderr,
        "drivesim: %s\n"
        "usage: drivesim (--rtu PATH [--line 9600,N,8,1] | --rtu-fd FD | --tcp PORT\n"
        "                 [--address 127.0.0.1]) [--fault F] UNIT [UNIT ...]\n"
        "  UNIT: --unit N [--map FILE] [--ramp REF] [--sine REF]\n"
        "        [--general FILE --device FILE [--device-code N] [--size-code N]\n"
        "         [--current TENTHS] [--version W1,W2]]\n"
        "  Each --unit begins a unit (address 1 to 247) on the same line or port; the options\n"
        "  after it describe that unit. Options before the first --unit describe unit 1.\n"
        "  --slave N is --unit N.\n"
        "  --general/--device serve the drive those description files describe; without them\n"
        "  and without --map a unit serves the built-in map. With both, the map file's values\n"
        "  and \"refuse <table> <address> [<value>]\" lines (writes there, or writes of that\n"
        "  value there, answered with an exception) go over the described drive.\n"
        "  --tcp 0 picks a free port; the port is printed on standard output.\n"
        "  --ramp/--sine REF: the register REF (30001.. input, 40001.. holding) moves on at\n"
        "        every reply to its unit: a ramp 0, 10, .. 9990, or a sine of +-1000 over 40.\n"
        "  --write-log FILE: appends a line \"unit U coil|holding ADDRESS VALUE\" for every\n"
        "        coil and register a write request wrote (ADDRESS from 0).\n"
        "  --rtu-fd serves a descriptor handed down by the parent (a pty master).\n"
        "  faults: none silence bad-crc delay:MS split:MS wrong-slave wrong-function\n"
        "          extra-byte missing-byte wrong-transaction wrong-protocol wrong-length\n",
        why);
    return 2;
}

// Accepts only decimal digits, with no sign or spaces; nine digits at most keep the value below
// 10^9, so it cannot overflow an int. On failure value is left untouched, as for "300" with the
// range 1 to 247.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9)
        return false;
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    if (result < low || result > high)
        return false;
    value = result;
    return true;
}

// What the command line says of one unit.
struct UnitOptions {
    // Address 1 is kept when no --unit renumbers the entry.
    int address = 1;
    std::string mapPath, generalPath, devicePath;
    drivesim::DriveIdentity identity;
    drivesim::ChangingValues changing;
};

// The map a unit serves: the built-in one, a map file, the described drive, or the described
// drive with a map file's values and refusals over it. Returns "" or what is wrong.
std::string BuildMap(const UnitOptions& unit, drivesim::RegisterMap& map) {
    // One description file without the other is refused before anything is read.
    if (unit.generalPath.empty() != unit.devicePath.empty())
        return "give --general and --device together";
    if (unit.mapPath.empty() && unit.devicePath.empty()) {
        map = drivesim::RegisterMap::BuiltIn();
        return "";
    }
    // The described drive is built first so that a map file loaded next overrides its values and
    // adds refusals; with only --map the file is parsed into the map as constructed.
    if (!unit.devicePath.empty()) {
        const std::string error =
            drivesim::DescribeDrive(unit.generalPath, unit.devicePath, unit.identity, map);
        if (!error.empty())
            return error;
    }
    return unit.mapPath.empty() ? "" : map.Load(unit.mapPath);
}

}  // namespace

int main(int argc, char** argv) {
    std::string rtuPath, line = "9600,N,8,1", address = "127.0.0.1", faultText = "none";
    std::string writeLogPath;
    std::vector<UnitOptions> units(1);
    bool unitStarted = false;
    int number = 0;
    int rtuFd = -1, tcpPort = -1;
    // Every option takes a value, so one without a following argument is refused before it is
    // read.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage(("missing value after " + option).c_str());
        const std::string value = argv[++i];
        // The unit the option describes is the last one started.
        UnitOptions& unit = units.back();
        if (option == "--rtu") {
            rtuPath = value;
        } else if (option == "--rtu-fd") {
            if (!ParseInt(value, 0, 65535, rtuFd))
                return Usage("bad --rtu-fd");
        } else if (option == "--tcp") {
            if (!ParseInt(value, 0, 65535, tcpPort))
                return Usage("bad --tcp port");
        } else if (option == "--line") {
            line = value;
        } else if (option == "--address") {
            address = value;
        } else if (option == "--unit" || option == "--slave") {
            if (!ParseInt(value, 1, 247, number))
                return Usage(("bad " + option).c_str());
            // The first --unit or --slave gives the entry that exists from the start its address;
            // each later one appends a new entry that the options after it fill.
            if (unitStarted)
                units.emplace_back();
            unitStarted = true;
            units.back().address = number;
        } else if (option == "--map") {
            unit.mapPath = value;
        } else if (option == "--fault") {
            faultText = value;
        } else if (option == "--ramp" || option == "--sine") {
            // REF runs from 30001 to 105536, covering the input and holding register numbers;
            // option.substr(2) is "ramp" or "sine", and an Add that returns false is a bad option
            // too.
            if (!ParseInt(value, 30001, 40000 + 65536, number) ||
                !unit.changing.Add(*drivesim::ParseShape(option.substr(2)), number))
                return Usage(("bad " + option).c_str());
        } else if (option == "--write-log") {
            writeLogPath = value;
        } else if (option == "--general") {
            unit.generalPath = value;
        } else if (option == "--device") {
            unit.devicePath = value;
        } else if (option == "--device-code") {
            if (!ParseInt(value, 0, 65535, number))
                return Usage("bad --device-code");
            unit.identity.deviceCode = number;
        } else if (option == "--size-code") {
            if (!ParseInt(value, 0, 65535, number))
                return Usage("bad --size-code");
            unit.identity.sizeCode = static_cast<std::uint16_t>(number);
        } else if (option == "--current") {
            if (!ParseInt(value, 0, 65535, number))
                return Usage("bad --current");
            unit.identity.ratedCurrentTenths = static_cast<std::uint16_t>(number);
        } else if (option == "--version") {
            // Takes "W1" or "W1,W2": "3,17" gives 3 and 17, and "5" gives 5 and 0, since substr up
            // to npos takes the whole text and second stays 0.
            const auto comma = value.find(',');
            int second = 0;
            if (!ParseInt(value.substr(0, comma), 0, 65535, number) ||
                (comma != std::string::npos &&
                 !ParseInt(value.substr(comma + 1), 0, 65535, second)))
                return Usage("bad --version");
            unit.identity.version1 = static_cast<std::uint16_t>(number);
            unit.identity.version2 = static_cast<std::uint16_t>(second);
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    // Exactly one of the device path, the descriptor and the port says where to serve; giving none
    // or two is a usage error.
    const int links = (rtuPath.empty() ? 0 : 1) + (rtuFd >= 0 ? 1 : 0) + (tcpPort >= 0 ? 1 : 0);
    if (links != 1)
        return Usage("give exactly one of --rtu, --rtu-fd, --tcp");

    std::vector<drivesim::RegisterMap> maps(units.size());
    std::string unitList;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Every earlier unit is compared before this unit's map is built, so a repeated address is
        // reported at its second occurrence.
        for (std::size_t j = 0; j < i; ++j) {
            if (units[j].address == units[i].address)
                return Usage(("unit " + std::to_string(units[i].address) + " given twice").c_str());
        }
        const std::string error = BuildMap(units[i], maps[i]);
        if (!error.empty())
            return Usage(error.c_str());
        // The addresses joined by commas, such as "1,5", for the serving line printed below.
        unitList += (i ? "," : "") + std::to_string(units[i].address);
    }
    // The fault is parsed only once every unit's map has been built, so map errors are reported
    // first.
    const auto fault = drivesim::ParseFault(faultText);
    if (!fault)
        return Usage(("unknown fault " + faultText).c_str());

    // The first unit creates the server and every other unit is added to it; each map is moved in.
    drivesim::DriveServer server(std::move(maps[0]), static_cast<std::uint8_t>(units[0].address));
    for (std::size_t i = 1; i < units.size(); ++i)
        server.AddUnit(static_cast<std::uint8_t>(units[i].address), std::move(maps[i]));
    server.SetFault(*fault);
    // Only units given --ramp or --sine get changing values.
    for (const UnitOptions& unit : units)
        if (!unit.changing.Empty())
            server.SetChangingValues(static_cast<std::uint8_t>(unit.address), unit.changing);
    // writeLog stays in main's scope through Serve, as the sink handed to the server calls Append
    // on it.
    drivesim::WriteLogFile writeLog;
    if (!writeLogPath.empty()) {
        if (!writeLog.Open("drivesim", writeLogPath))
            return 1;
        server.SetWriteLog(writeLog.Sink());
    }
    if (!rtuPath.empty()) {
        // The line settings matter only for a device path; a definition without a baud rate is
        // refused as well as one that does not parse.
        const auto settings = os::ParseLineDefinition(line);
        if (!settings || !settings->baudRate)
            return Usage("bad --line");
        if (!server.ListenRtuOnDevice(rtuPath, static_cast<int>(*settings->baudRate),
                                      settings->parity, settings->dataBits, settings->stopBits)) {
            std::fprintf(stderr, "drivesim: %s\n", server.LastError().c_str());
            return 1;
        }
        std::printf("drivesim: serving RTU on %s, unit %s\n", rtuPath.c_str(), unitList.c_str());
    } else if (rtuFd >= 0) {
        if (!server.ListenRtuOnDescriptor(rtuFd))
            return 1;
        std::printf("drivesim: serving RTU on descriptor %d, unit %s\n", rtuFd, unitList.c_str());
    } else {
        // A negative port is failure; otherwise it is the port actually bound, which differs from
        // 0 when --tcp 0 asked for a free one.
        const int port = server.ListenTcp(address, tcpPort);
        if (port < 0) {
            std::fprintf(stderr, "drivesim: %s\n", server.LastError().c_str());
            return 1;
        }
        std::printf("drivesim: serving TCP on %s port %d, unit %s\n", address.c_str(), port,
                    unitList.c_str());
    }
    // A reader of a pipe thus sees the serving line, and a chosen TCP port, before Serve starts
    // answering.
    std::fflush(stdout);

    // The handlers are installed only after the server listens, and g_server is cleared after
    // Serve so a late signal touches nothing.
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    server.Serve();
    g_server = nullptr;
    return 0;
}
