// The failure a piece of the core ends the run with, for the GoogleTest cases.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "scenario/check_error.h"

// The description of the CheckError that run() throws; empty when it throws none. Any other
// exception fails the test: the run's failure path would show it as an unexpected error.
template <typename Run>
std::string FailureOf(const Run& run) {
    try {
        run();
    } catch (const CheckError& error) {
        return error.what();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "not a CheckError: " << error.what();
        return "(not a CheckError)";
    }
    return {};
}
