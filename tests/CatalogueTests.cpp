/*
 * Checks that the source catalogue table holds exactly 330 models.
 */
#include <gtest/gtest.h>
#include "HeadphoneModel.h"
TEST (Catalogue, Counts) { EXPECT_EQ (sourceModels.size(), 330u); }
