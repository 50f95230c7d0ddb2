/*
 * An empty class in a header that pulls in no others.
 */
#pragma once

class Viewer {};
