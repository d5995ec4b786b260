// Runs on the diagnostic path against the misbehaving service: every request that reaches
// the service must come from a frame of a run and name a light an enabled slot names, and
// once the plug-in is freed nothing of WinSock may be left.
#include <cstring>
#include <memory>

#include "tools/fuzz/HostRecord.h"
#include "tools/fuzz/Machine.h"
#include "tools/fuzz/MisbehavingService.h"
#include "tools/fuzz/Modes.h"
#include "tools/fuzz/Session.h"
#include "tools/fuzz/SettingsText.h"

namespace fuzz {

namespace {

// The process's one service, made by the first case (the port is bound once).
MisbehavingService& Service() {
    static MisbehavingService service;
    return service;
}

void JudgeRequests(const std::vector<ServiceRequest>& requests, const Machine& machine, const Lights& named,
                   bool inFrameOfRun, Tally& tally) {
    for (const ServiceRequest& request : requests) {
        if (request.bytes.size() != sizeof(LIGHTMSG)) {
            tally.Report(Finding::kWrongResult, "a request of " + std::to_string(request.bytes.size()) + " bytes");
            continue;
        }
        LIGHTMSG message;
        std::memcpy(&message, request.bytes.data(), sizeof message);
        const int gpu = machine.GpuAt(static_cast<uint32_t>(message.display), static_cast<uint32_t>(message.gpu));
        const std::string light = "display " + std::to_string(message.display) + " GPU " + std::to_string(message.gpu) +
                                  " attribute " + std::to_string(message.attribute);
        if (message.command != kLightCommandSetIllumination || message.status != 0)
            tally.Report(Finding::kWrongResult, "a request with command " + std::to_string(message.command) +
                                                    " and status " + std::to_string(message.status));
        if (!inFrameOfRun)
            tally.Report(Finding::kSetOutsideRun, "a request outside a frame of a run, for " + light);
        else if (named.count({gpu, message.attribute}) == 0)
            tally.Report(Finding::kWrongLight, "a request for " + light + ", which no enabled slot names");
        if (message.level < 0 || message.level > 100)
            tally.Report(Finding::kWrongLevel, light + " requested at " + std::to_string(message.level));
    }
}

}  // namespace

bool ServiceReady(Context& context) {
    if (!Service().Ok()) return false;
    context.ownPorts = Service().Ports();
    return true;
}

void ServiceCase(Context& context, Random& random) {
    MisbehavingService& service = Service();
    const Machine machine = Machine::Random(random);
    machine.Install();
    SettingsChoice choice;
    choice.debug = true;
    choice.debugAlways = true;
    context.stage.Write(GoodSettings(random, machine, choice));
    service.Script(random.Next());
    service.Collect();  // what came after the last case ended
    CaseWatch watch(context);
    {
        Session session(context, machine);
        session.afterFrame = [&](bool inRun) {
            JudgeRequests(service.Collect(), machine, session.Named(), inRun, context.tally);
        };
        if (session.Load(context.mainWindow)) {
            // Now and then a second run in the same load: the path must open again.
            const int runs = random.Percent(25) ? 2 : 1;
            for (int run = 0; run < runs; ++run) {
                const int module = static_cast<int>(random.Below(3));
                winampVisModule& record = *session.Record(module);
                session.Init(module);
                const int frames = random.Between(1, 15);
                for (int i = 0; i < frames; ++i) {
                    FillWaveform(record, random);
                    session.Render(module);
                    if (random.Percent(40)) session.Pause(random.Between(1, 60));
                }
                session.Quit(module);
                JudgeRequests(service.Collect(), machine, session.Named(), false, context.tally);
            }
        }
    }
    JudgeRequests(service.Collect(), machine, Lights(), false, context.tally);
    watch.Finish();
    context.stage.Release();
}

}  // namespace fuzz
