// r4m-devsim: the device simulator as a program, to try the tuning program without
// hardware. It serves one simulated device over TCP on loopback and over a
// pseudo-terminal, and prints where.
//
//   r4m-devsim [--port N] [--no-tcp] [--no-pty] [--id TEXT] [--serial TEXT]
//              [--delay MS] [--needs-firmware]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimPty.h"
#include "tools/devsim/DevSimTcpServer.h"

namespace {

volatile std::sig_atomic_t g_quit = 0;

void OnSignal(int)
{
    g_quit = 1;
}

void Usage()
{
    std::fprintf(stderr,
                 "usage: r4m-devsim [--port N] [--no-tcp] [--no-pty] [--id TEXT] [--serial TEXT]\n"
                 "                  [--delay MS] [--needs-firmware]\n"
                 "  --port N          TCP port on 127.0.0.1 (default 8989, 0 = any free port)\n"
                 "  --id TEXT         identification text (default MNQZ-AV1.05)\n"
                 "  --serial TEXT     serial number\n"
                 "  --delay MS        delay every reply\n"
                 "  --needs-firmware  answer data reads with an empty payload until a firmware update\n");
}

} // namespace

int main(int argc, char** argv)
{
    // The quit signals stay blocked, in every thread (the simulator's threads inherit
    // the mask, so block before they start), except inside the main thread's
    // sigsuspend: one that arrives between the check of g_quit and the wait is not lost.
    sigset_t quitSignals;
    sigset_t waitMask;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &quitSignals, &waitMask);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);
    int port = 8989;
    bool tcp = true;
    bool pty = true;
    devsim::CDevSim sim;
    // The program serves a factory-fresh device: the live settings are those of a new
    // model, so a user trying the windows sees ordinary values.
    InitDefaultData();
    CKTV_Data factory;
    factory.StoreToImage();
    sim.SetImage(g_DeviceImage);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--no-tcp") {
            tcp = false;
        } else if (arg == "--no-pty") {
            pty = false;
        } else if (arg == "--id" && hasValue) {
            sim.SetIdText(argv[++i]);
        } else if (arg == "--serial" && hasValue) {
            sim.SetSerial(argv[++i]);
        } else if (arg == "--delay" && hasValue) {
            sim.SetReplyDelayMs(std::atoi(argv[++i]));
        } else if (arg == "--needs-firmware") {
            sim.SetNeedsFirmware(true);
        } else {
            Usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    devsim::CDevSimTcpServer server(sim);
    devsim::CDevSimPty terminal(sim);
    if (tcp) {
        if (!server.Start(port)) {
            std::fprintf(stderr, "r4m-devsim: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        std::printf("tcp 127.0.0.1:%d\n", server.Port());
    }
    if (pty) {
        if (!terminal.Start()) {
            std::fprintf(stderr, "r4m-devsim: cannot open a pseudo-terminal\n");
            return 1;
        }
        std::printf("pty %s\n", terminal.SlavePath().c_str());
    }
    std::fflush(stdout);
    while (!g_quit)
        sigsuspend(&waitMask);
    std::printf("requests taken: %d\n", sim.RequestCount());
    return 0;
}
