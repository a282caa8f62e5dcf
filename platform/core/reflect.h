// Reflection, the map: everything that turns data into live objects and back.
//
//   json_text.h     JSON text with a nesting limit, excerpts for messages
//   load_context.h  DataError and the context of a decoder (file, object path, field)
//   object_path.h   object paths and the one path walker
//   asset.h         the assets folder, JSON files, asset and template caches
//   codec.h         Codec<T> for every field kind
//   type_info.h     component type tables (SAURHUNT_COMPONENT / SAURHUNT_REFLECT), field
//                   application, operations by name
//   record.h        plain data records (SAURHUNT_RECORD) read through the same codecs
#pragma once
#include "platform/core/asset.h"
#include "platform/core/codec.h"
#include "platform/core/json_text.h"
#include "platform/core/load_context.h"
#include "platform/core/object_path.h"
#include "platform/core/type_info.h"
