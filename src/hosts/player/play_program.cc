// Running a program file with a key script: the machine, its files, and the end of the run.
#include "hosts/player/play_program.h"

#include <optional>
#include <utility>

#include "hosts/files/host_file_system.h"
#include "hosts/player/player_host.h"
#include "platform/loader.h"

namespace docshow::hosts {

// Parses the script text before touching the program, so a script error is returned with nothing
// run; the KeyScript overload does the rest.
Result<std::vector<Snapshot>> PlayProgram(std::span<const uint8_t> program_file,
                                          std::string_view script, const PlayOptions& options,
                                          const platform::ProgramEntry& entry) {
  Result<KeyScript> parsed = ParseKeyScript(script);
  if (!parsed) {
    return parsed.error();
  }
  return PlayProgram(program_file, *parsed, options, entry);
}

namespace {

// The run itself, on `files`.
Result<std::vector<Snapshot>> RunScript(std::span<const uint8_t> program_file,
                                        const KeyScript& script, const PlayOptions& options,
                                        const platform::ProgramEntry& entry,
                                        platform::FileSystem& files) {
  PlayerHost host(script, options.working_directory, options.on_refused_command);
  host.SetSnapshotSink(options.on_snapshot);
  host.SetTimeLimit(options.time_limit);
  platform::MachineOptions machine_options;
  machine_options.video_mode = options.video_mode;
  machine_options.commands = options.commands;
  machine_options.runaway_call_limit = options.runaway_call_limit;
  // The machine is built on host and files, so both exist before it and outlive it.
  platform::Machine machine(host, files, std::move(machine_options));
  if (options.trace) {
    machine.SetTrace(options.trace);
  }
  const Result<platform::LoadedProgram> program = platform::LoadProgram(machine, program_file);
  if (!program) {
    return program.error();
  }
  if (options.on_load) {
    options.on_load(machine);
  }
  try {
    host.Start(machine);
    const int exit_code = platform::RunProgram(machine, *program, entry);
    // Reached when the program itself ended: this snapshot is marked as ended and carries the exit
    // code.
    Snapshot last = host.TakeSnapshot(machine);
    last.ended = true;
    last.exit_code = exit_code;
    host.Deliver(std::move(last));
  } catch (const PlayerHost::ScriptUsedUp&) {
    // A used-up script is a normal end, not an error: the screen is taken as it stands. The inner
    // try is needed because an exception thrown in one handler is not caught by its sibling
    // handlers, so a fault from here would leave this function.
    try {
      host.Deliver(host.TakeSnapshot(machine));
    } catch (const PlayerHost::ScriptFault& fault) {
      return Error{fault.what()};
    }
  } catch (const platform::RunawayProgram& runaway) {
    // Has its own error kind, so that callers can tell a runaway program from other faults.
    return Error{std::string("stopped the program: ") + runaway.what(), ErrorKind::kRunaway};
  } catch (const std::runtime_error& fault) {
    // A service the PC does not give, a service misused, or a script that cannot be played.
    return Error{fault.what()};
  }
  return std::move(host.snapshots());
}

}  // namespace

Result<std::vector<Snapshot>> PlayProgram(std::span<const uint8_t> program_file,
                                          const KeyScript& script, const PlayOptions& options,
                                          const platform::ProgramEntry& entry) {
  // Files given by the caller are used as they are: no write protection, closing or report of
  // unwritten data is done here.
  if (options.files != nullptr) {
    return RunScript(program_file, script, options, entry, *options.files);
  }
  HostFileSystem files(options.working_directory, options.printers);
  if (!options.image_file.empty()) {
    // Has to come before the run, while the program has written nothing yet.
    files.ProtectFromWriting(options.image_file);
  }
  Result<std::vector<Snapshot>> result = RunScript(program_file, script, options, entry, files);
  // The result is kept aside rather than returned at once, so that files are closed and problems
  // reported after a run that gave an error too.
  files.CloseAll();
  if (options.on_unwritten) {
    for (const Unwritten& problem : files.unwritten()) {
      options.on_unwritten(problem);
    }
  }
  return result;
}

}  // namespace docshow::hosts
