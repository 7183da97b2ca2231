#pragma once

// How a slot cuts its reassembled text into messages.
enum class TDataType2 { Line, KeyValuePair, Parenthetical, Custom };
