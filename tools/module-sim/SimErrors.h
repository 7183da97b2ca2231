#pragma once

// Error numbers the module answers with "\r\nERROR(n)\r\n" (see README.md).
enum TSimError {
  seNone = 0,
  seUnknownCommand = 1,
  seSyntax = 2,
  seUnknownTable = 3,
  seUnknownKey = 4,
  seBadValue = 5,
  seNotFound = 6,
  seDuplicate = 7,
  seCapacity = 8,
  seLocked = 9,
  seAccess = 10,
  seInUse = 11,
};

// Which link a request came through; a lock taken on one link refuses changes from the other.
enum TSimSource { ssUSB = 0, ssRelay = 1 };
