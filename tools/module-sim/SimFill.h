#pragma once

class TModuleSim;

// How much of each table FillModule seeds. Full() is a module at the emulator's capacity.
struct TSimFill {
  int Users = 0;
  int AppidsPerUser = 0;
  int Schemas = 0;
  int TimedSchemas = 0;
  int Holidays = 0;
  int Events = 0;
  int Texts = 0;  // localisation texts changed from their defaults

  static TSimFill Full();
};

// Seeds an empty module (of 1000 users, set here) with valid records whose fields vary:
// users of every role and flag, naming one or two schemas, with a recorder number or the
// software; app IDs with their flags; schemas and timed-control schemas with distinct
// windows and every output combination; holidays on distinct days; events; texts.
// False when a record the fill builds is refused (the fill is then incomplete).
bool FillModule(TModuleSim& _Module, const TSimFill& _Fill);
