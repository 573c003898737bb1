// Runs a statement that must stop with the fatal error "Error: <message>".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/fatal.h"

// Runs the statement in a try block: reaching its end adds a failure, and a caught fatal_error
// must hold exactly the expected message, without the "Error: " that the report puts before it. An
// exception of another type passes on to the caller. The do-while makes the macro one statement.
#define EXPECT_FATAL(statement, expected_message)                                                  \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no fatal error from " #statement;                                    \
        } catch (const fatal_error& failure_) {                                                    \
            EXPECT_EQ(failure_.message, std::string(expected_message));                            \
        }                                                                                          \
    } while (0)
