// The modes that drive a run through the module entries: settings files, host records and
// call orders.
#include "tools/fuzz/HostRecord.h"
#include "tools/fuzz/Machine.h"
#include "tools/fuzz/Modes.h"
#include "tools/fuzz/Session.h"
#include "tools/fuzz/SettingsText.h"

namespace fuzz {

namespace {

// A run as a host makes it: now and then a frame before Init or after Quit, as some hosts
// call Render around the end of the music.
void PlainRun(Session& session, Random& random, int frames, bool spoilRecords) {
    const int module = static_cast<int>(random.Below(3));
    winampVisModule& record = *session.Record(module);
    if (spoilRecords) SpoilRecord(record, random);
    if (random.Percent(10)) session.Render(module);
    session.Init(module);
    for (int i = 0; i < frames; ++i) {
        FillWaveform(record, random);
        if (spoilRecords && random.Percent(30)) SpoilRecord(record, random);
        session.Render(module);
        if (random.Percent(40)) session.Pause(random.Between(1, 60));
    }
    session.Quit(module);
    if (random.Percent(10)) session.Render(module);
}

// A random machine, made the simulated driver's.
Machine NewMachine(Random& random) {
    Machine machine = Machine::Random(random);
    machine.Install();
    return machine;
}

// The diagnostic path may be on only where port 30000 is the run's own.
SettingsChoice ChoiceFor(const Context& context) {
    SettingsChoice choice;
    choice.debug = context.privateNetwork;
    return choice;
}

}  // namespace

void SettingsCase(Context& context, Random& random) {
    const Machine machine = NewMachine(random);
    const SettingsChoice choice = ChoiceFor(context);
    context.stage.Write(AnySettings(random, machine, choice));
    CaseWatch watch(context);
    {
        Session session(context, machine);
        if (session.Load(context.mainWindow)) PlainRun(session, random, random.Between(1, 8), false);
    }
    watch.Finish();
    context.stage.Release();
}

void HostCase(Context& context, Random& random) {
    const Machine machine = NewMachine(random);
    const SettingsChoice choice = ChoiceFor(context);
    // Mostly good settings; now and then a file that fails the load, so the box shows with
    // the odd owner.
    context.stage.Write(random.Percent(80) ? GoodSettings(random, machine, choice)
                                           : AnySettings(random, machine, choice));
    CaseWatch watch(context);
    {
        Session session(context, machine);
        if (session.Load(AnyOwner(random, context.mainWindow))) PlainRun(session, random, random.Between(1, 12), true);
    }
    watch.Finish();
    context.stage.Release();
}

void CallCase(Context& context, Random& random) {
    static const int kIndexes[] = {-1, 3, 4, 64, -2147483647 - 1, 2147483647, 0, 1, 2};
    const Machine machine = NewMachine(random);
    const SettingsChoice choice = ChoiceFor(context);
    context.stage.Write(GoodSettings(random, machine, choice));
    CaseWatch watch(context);
    {
        Session session(context, machine);
        session.Load(context.mainWindow);
        const int steps = random.Between(5, 40);
        for (int step = 0; step < steps; ++step) {
            const int module = static_cast<int>(random.Below(3));
            const uint32_t op = random.Below(100);
            if (!session.Loaded()) {
                if (op < 50) session.Load(context.mainWindow);
                continue;
            }
            if (op < 25) {
                FillWaveform(*session.Record(module), random);
                session.Render(module);
            } else if (op < 40) {
                session.Init(module);
            } else if (op < 55) {
                session.Quit(module);
            } else if (op < 63) {
                session.GetModule(random.Pick(kIndexes));
            } else if (op < 68) {
                session.Free();
            } else if (op < 70) {
                session.Config(module);
            } else if (op < 72) {
                session.Pause(random.Between(1, 60));
            } else if (op < 78 && !session.InRun()) {
                // New settings between runs; never a held file, whose handle would count as
                // left behind.
                SettingsFile file = AnySettings(random, machine, choice);
                if (file.kind == SettingsFile::Kind::kLocked) file.kind = SettingsFile::Kind::kText;
                context.Tell("new settings file, " + std::to_string(file.bytes.size()) + " bytes, kind " +
                             std::to_string(static_cast<int>(file.kind)));
                context.stage.Write(file);
                watch.Rebase();
            }
        }
        if (session.Loaded() && session.InRun() && random.Percent(70)) session.Quit(0);
    }
    watch.Finish();
    context.stage.Release();
}

}  // namespace fuzz
