/* The timing log of the table viewer's SQL tool: when a statement ran, how long it took, the
   statement itself and the database attachment that ran it. */

CREATE TABLE TBL_QUERY_LOG (
  QL_ID INTEGER NOT NULL,
  QL_STARTTIME DATE,
  QL_ENDTIME DATE,
  QL_TIME DATE,
  QL_QUERY BLOB SUB_TYPE 1,
  QL_USER_CONNECTION INTEGER,
  CONSTRAINT PRM_QUERY_LOG PRIMARY KEY (QL_ID)
);

CREATE GENERATOR GN_QUERY_LOG;
