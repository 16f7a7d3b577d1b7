#pragma once
// Tests on the shipped Comet scene: the scene file loaded by name, its first
// frame run, and the playfield's frame ("Table") for positions and keys.

#include "table/table_fixture.h"

namespace pl::test {

class CometFixture : public TableFixture {
 protected:
  CometFixture() : TableFixture("Table_Comet") {}
};

}  // namespace pl::test
